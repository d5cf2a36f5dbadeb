// Process-wide diagnostic logger: holds one output stream (standard output,
// standard error or a file it opened) that clients write to with the C
// library, and reports its own state changes on standard output.
#pragma once

#include <cstdio>
#include <ctime>

class ToskLogger {
 public:
  // The single instance, created during static initialisation of the library.
  static ToskLogger* instance();

  ToskLogger();
  ~ToskLogger();

  ToskLogger(const ToskLogger&) = delete;
  ToskLogger& operator=(const ToskLogger&) = delete;

  std::FILE* getFile() const { return fFile; }
  // asctime text of the local time now; lives in the C library's static buffer.
  const char* getTime();
  // Closes the output if it is a file the logger opened.
  void safeCloseFile();
  // Opens path for writing, unbuffered; the stream belongs to the caller.
  static std::FILE* openFile(const char* path);
  void setStdOut();
  void setStdErr();
  void setLogFile(const char* path);

 private:
  static ToskLogger* fgInstance;

  std::FILE* fFile = nullptr;
  std::time_t fClock = 0;
  std::tm* fLocalTime = nullptr;
};
