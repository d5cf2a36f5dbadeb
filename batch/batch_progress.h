// The line a batch render keeps on a terminal while it runs: a bar of the
// files done, and how many seconds of audio it renders per second of wall
// time. Drawn only when standard error is a terminal, so logs stay clean.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

class BatchProgress {
 public:
  BatchProgress(std::size_t files, bool wanted);
  // Ends the bar's line so that what follows starts on a line of its own.
  ~BatchProgress();
  BatchProgress(const BatchProgress&) = delete;
  BatchProgress& operator=(const BatchProgress&) = delete;

  // Redraws at most ten times a second. Failed files count as done.
  void update(std::size_t filesDone, std::size_t filesFailed, double audioSeconds);
  // A message on a line of its own (with a newline), above the bar.
  void printLine(const std::string& line);
  void finish(std::size_t filesDone, std::size_t filesFailed, double audioSeconds);

 private:
  void draw();

  std::size_t files;
  bool enabled;
  bool drawn = false;
  std::size_t lastFilesDone = 0;
  std::size_t lastFilesFailed = 0;
  double lastAudioSeconds = 0.0;
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point lastDrawn;
};

// "[#######.......]  3/10 files, 1 failed  41.2 s of audio per second"
std::string batchProgressText(std::size_t filesDone, std::size_t filesFailed, std::size_t files,
                              double audioSeconds, double elapsedSeconds);
