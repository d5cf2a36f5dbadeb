#include "log/tosk_logger.h"

#include <cstdint>

namespace {

// The trace messages print a stream handle's address as a decimal integer.
int handleNumber(const std::FILE* stream) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(stream));
}

}  // namespace

namespace {

// Created when the library is loaded, before any entry point runs. Held in
// static storage rather than on the heap, so that a module that is unloaded
// before the process ends takes it along instead of leaking it.
ToskLogger loadedInstance;

}  // namespace

ToskLogger* ToskLogger::fgInstance = &loadedInstance;

ToskLogger* ToskLogger::instance() {
  std::puts("Tosklog instance ");
  if (fgInstance == nullptr) fgInstance = new ToskLogger;
  return fgInstance;
}

ToskLogger::ToskLogger() { std::printf("Tosklog Constructor  fFile %i \n", 0); }

ToskLogger::~ToskLogger() { safeCloseFile(); }

const char* ToskLogger::getTime() {
  std::time(&fClock);
  fLocalTime = std::localtime(&fClock);
  return std::asctime(fLocalTime);
}

void ToskLogger::safeCloseFile() {
  if (fFile != nullptr && fFile != stdout && fFile != stderr) {
    std::fclose(fFile);
    fFile = nullptr;
  }
}

std::FILE* ToskLogger::openFile(const char* path) {
  if (path == nullptr) return nullptr;
  std::FILE* file = std::fopen(path, "wt");
  if (file != nullptr) std::setbuf(file, nullptr);
  return file;
}

void ToskLogger::setStdOut() {
  safeCloseFile();
  fFile = stdout;
  std::printf("Tosklog setStdOut fFile %i \n", handleNumber(fFile));
}

void ToskLogger::setStdErr() {
  safeCloseFile();
  fFile = stderr;
}

void ToskLogger::setLogFile(const char* path) {
  safeCloseFile();
  fFile = openFile(path);
  std::printf("Tosklog setLogFile fFile %i \n", handleNumber(fFile));
}
