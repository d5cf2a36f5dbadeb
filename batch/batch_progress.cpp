/*
 * Keeps a progress line on standard error and lets messages pass above it. update stores the
 * latest counts and draws at intervals, printLine clears the bar and puts it back under the
 * message, and finish draws the last state. `drawn` records whether an unfinished bar line is on
 * the terminal.
 */
#include "batch/batch_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// Back to the start of the line and clear it, so a shorter text leaves no tail.
constexpr const char* kClearLine = "\r\033[K";

}  // namespace

std::string batchProgressText(std::size_t filesDone, std::size_t filesFailed, std::size_t files,
                              double audioSeconds, double elapsedSeconds) {
  // Division rounds down, so the bar is full only when every file is done: 3 of 10 fills 9 of 30
  // places. No files at all counts as full.
  const std::size_t filled = files == 0 ? kBarWidth : std::min(kBarWidth, filesDone * kBarWidth / files);
  std::string text = "[";
  text.append(filled, '#').append(kBarWidth - filled, '.');
  text += "]  " + std::to_string(filesDone) + "/" + std::to_string(files) + " files";
  if (filesFailed > 0) text += ", " + std::to_string(filesFailed) + " failed";
  if (elapsedSeconds > 0.0 && audioSeconds > 0.0) {
    char rate[64];
    std::snprintf(rate, sizeof rate, "  %.1f s of audio per second", audioSeconds / elapsedSeconds);
    text += rate;
  }
  return text;
}

// `lastDrawn` copies `started`, which works because `started` is declared before it.
BatchProgress::BatchProgress(std::size_t fileCount, bool wanted)
    : files(fileCount),
      enabled(wanted && isatty(STDERR_FILENO) == 1),
      started(std::chrono::steady_clock::now()),
      lastDrawn(started) {}

BatchProgress::~BatchProgress() {
  if (drawn) std::fputc('\n', stderr);
}

void BatchProgress::update(std::size_t filesDone, std::size_t filesFailed, double audioSeconds) {
  // Stored even when nothing is drawn, so that a redraw from printLine shows the newest counts.
  lastFilesDone = filesDone;
  lastFilesFailed = filesFailed;
  lastAudioSeconds = audioSeconds;
  if (!enabled) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn && now - lastDrawn < kRedrawInterval) return;
  lastDrawn = now;
  draw();
}

// Messages are printed even when the bar is disabled; only the clearing and redrawing depend on
// it.
void BatchProgress::printLine(const std::string& line) {
  if (drawn) std::fputs(kClearLine, stderr);
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
  if (drawn) draw();
  std::fflush(stderr);
}

void BatchProgress::finish(std::size_t filesDone, std::size_t filesFailed, double audioSeconds) {
  if (!enabled) return;
  lastFilesDone = filesDone;
  lastFilesFailed = filesFailed;
  lastAudioSeconds = audioSeconds;
  // Drawn without regard to the interval, so the final counts show.
  draw();
  std::fputc('\n', stderr);
  // Keeps the destructor from adding a second newline.
  drawn = false;
}

void BatchProgress::draw() {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "%s%s", kClearLine,
               batchProgressText(lastFilesDone, lastFilesFailed, files, lastAudioSeconds, elapsed)
                   .c_str());
  std::fflush(stderr);
  drawn = true;
}
