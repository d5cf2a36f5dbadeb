/*
 * Runs a generated stereo signal through a session block by block and hands each output block to a
 * scan. Input and output share one buffer, so each block overwrites the last unless keeping is
 * switched on.
 */
#include "tools/validate/audio_drive.h"

#include <algorithm>
#include <cmath>

// Sized once, so maxBlock is the most frames a single block may have.
AudioDrive::AudioDrive(int maxBlock) : buffers(2, maxBlock) {}

void AudioDrive::processBlock(HostSession& session, InputGenerator& input, int frames,
                              OutputScan& scan) {
  float** channels = buffers.pointers();
  input.fill(channels[0], channels[1], frames);
  session.process(channels, channels, frames);
  scan.scan(channels[0], frames, 0);
  scan.scan(channels[1], frames, 1);
  // Moves on only after both channels, so that left and right are scanned at the same position.
  scan.advance(frames);
  // Appends to what earlier blocks left, so the kept output grows across calls.
  if (keeping)
    for (int c = 0; c < 2; ++c) kept[c].insert(kept[c].end(), channels[c], channels[c] + frames);
}

void AudioDrive::processSignal(HostSession& session, InputGenerator& input, int64_t frames,
                               int blockSize, OutputScan& scan) {
  for (int64_t done = 0; done < frames;) {
    // 1000 frames in blocks of 512 become 512 and then 488.
    const int count = static_cast<int>(std::min<int64_t>(blockSize, frames - done));
    processBlock(session, input, count, scan);
    done += count;
  }
}

double rms(const std::vector<float>& left, const std::vector<float>& right) {
  double sum = 0.0;
  for (float x : left) sum += static_cast<double>(x) * x;
  for (float x : right) sum += static_cast<double>(x) * x;
  const std::size_t count = left.size() + right.size();
  // Two empty channels give 0 instead of dividing by zero.
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}
