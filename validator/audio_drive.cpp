/*
 * Feeds a generated signal through a session block by block and hands the output to a scan. The
 * generator refills the buffers for each block because processing in place has overwritten the
 * input; while keeping is set, output is also appended to keptOutput, in the form rms takes.
 */
#include "validator/audio_drive.h"

#include <algorithm>
#include <cmath>

// buffers is sized from the two counts, so they must stay declared before it in the class.
AudioDrive::AudioDrive(const HostSession& session, int maxBlock)
    : inputCount(session.numInputs()),
      outputCount(session.numOutputs()),
      buffers(std::max(inputCount, outputCount), maxBlock),
      keptOutput(static_cast<std::size_t>(outputCount)) {}

void AudioDrive::processBlock(HostSession& session, InputGenerator& input, int frames,
                              OutputScan& scan) {
  float** channels = buffers.pointers();
  input.fill(channels, inputCount, frames);
  session.process(channels, channels, frames);
  for (int c = 0; c < outputCount; ++c) {
    scan.scan(channels[c], frames, c);
    if (keeping) keptOutput[static_cast<std::size_t>(c)].insert(keptOutput[static_cast<std::size_t>(c)].end(), channels[c], channels[c] + frames);
  }
  scan.advance(frames);
}

void AudioDrive::processSignal(HostSession& session, InputGenerator& input, int64_t frames,
                               int blockSize, OutputScan& scan) {
  for (int64_t done = 0; done < frames;) {
    const int count = static_cast<int>(std::min<int64_t>(blockSize, frames - done));
    processBlock(session, input, count, scan);
    done += count;
  }
}

// Channels {3} and {4} give sqrt(25 / 2), about 3.54; no samples at all give 0 instead of a
// division by zero.
double rms(const std::vector<std::vector<float>>& channels) {
  double sum = 0.0;
  std::size_t count = 0;
  for (const std::vector<float>& channel : channels) {
    for (float x : channel) sum += static_cast<double>(x) * x;
    count += channel.size();
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}
