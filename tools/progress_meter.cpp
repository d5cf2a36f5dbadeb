/*
 * Turns a running frame count into one terminal line that rewrites itself. update() limits how
 * often the line is redrawn, while finish() draws the final state whatever the interval. Both go
 * through draw(), which sets the drawn flag that tells the destructor a line is still open.
 */
#include "tools/progress_meter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

// A total of at least 1 keeps draw() from dividing by zero.
ProgressMeter::ProgressMeter(int64_t frames, double rate, bool wanted)
    : expectedFrames(std::max<int64_t>(frames, 1)),
      sampleRate(rate),
      enabled(wanted && isatty(STDERR_FILENO) == 1),
      started(std::chrono::steady_clock::now()),
      lastDrawn(started) {}

ProgressMeter::~ProgressMeter() {
  if (drawn) std::fputc('\n', stderr);
}

void ProgressMeter::update(int64_t framesDone) {
  if (!enabled) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn && now - lastDrawn < kRedrawInterval) return;
  lastDrawn = now;
  draw(framesDone);
}

void ProgressMeter::finish(int64_t framesDone) {
  if (!enabled) return;
  // The real total replaces the estimate, so any non-zero count closes at 100%.
  expectedFrames = std::max<int64_t>(framesDone, 1);
  draw(framesDone);
  std::fputc('\n', stderr);
  // The line is already ended, so the destructor must not add another newline.
  drawn = false;
}

void ProgressMeter::draw(int64_t framesDone) {
  const double fraction =
      std::clamp(static_cast<double>(framesDone) / static_cast<double>(expectedFrames), 0.0, 1.0);
  // Rounding down keeps the bar short of full until the end: 999 of 1000 frames fill 29 of 30
  // cells and show 99%.
  const int filled = static_cast<int>(fraction * kBarWidth);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double audioSeconds = static_cast<double>(framesDone) / sampleRate;
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
  if (elapsed > 0.0) {
    std::fprintf(stderr, "\r[%s] %3d%%  %.1fx real time ", bar.c_str(),
                 static_cast<int>(fraction * 100.0), audioSeconds / elapsed);
  } else {
    std::fprintf(stderr, "\r[%s] %3d%% ", bar.c_str(), static_cast<int>(fraction * 100.0));
  }
  std::fflush(stderr);
  drawn = true;
}
