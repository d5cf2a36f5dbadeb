// A progress bar on standard error while a render runs: percent done and how
// many times faster than real time the render goes. Drawn only when standard
// error is a terminal, so logs and pipes stay clean.
#pragma once

#include <chrono>
#include <cstdint>

class ProgressMeter {
 public:
  ProgressMeter(int64_t expectedFrames, double sampleRate, bool wanted);
  // Ends the bar's line so that an error message starts on a line of its own.
  ~ProgressMeter();
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  void update(int64_t framesDone);
  void finish(int64_t framesDone);

 private:
  void draw(int64_t framesDone);

  int64_t expectedFrames;
  double sampleRate;
  bool enabled;
  bool drawn = false;
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point lastDrawn;
};
