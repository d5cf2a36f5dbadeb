// Drives audio through a session the way a host's audio thread does: a signal
// cut into blocks, processed in place, every output sample scanned.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/effect/channel_buffers.h"
#include "validator/host_session.h"
#include "validator/output_scan.h"
#include "validator/test_signals.h"

class AudioDrive {
 public:
  // Buffers for the session's own channel counts: the generator feeds every
  // input, and the effect processes in place, as hosts with one buffer per
  // channel do.
  AudioDrive(const HostSession& session, int maxBlock);

  // One block of the generator's next frames, in place; the output stays in
  // output(c) until the next call.
  void processBlock(HostSession& session, InputGenerator& input, int frames, OutputScan& scan);
  // frames in blocks of blockSize (the last one shorter).
  void processSignal(HostSession& session, InputGenerator& input, int64_t frames, int blockSize,
                     OutputScan& scan);
  // From now on the output of every block is kept (keptLeft, keptRight).
  void keepOutput(bool keep) { keeping = keep; }
  const std::vector<std::vector<float>>& kept() const { return keptOutput; }

  int outputs() const { return outputCount; }
  const float* output(int c) const { return buffers.channel(c); }

 private:
  int inputCount;
  int outputCount;
  ChannelBuffers buffers;
  std::vector<std::vector<float>> keptOutput;
  bool keeping = false;
};

// Root mean square of all channels together.
double rms(const std::vector<std::vector<float>>& channels);
