// Drives audio through a session the way a host's audio thread does: a signal
// cut into blocks, processed in place, every output sample scanned.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/validate/host_session.h"
#include "tools/validate/output_scan.h"
#include "tools/validate/test_signals.h"
#include "tools/vst_host/channel_buffers.h"

class AudioDrive {
 public:
  explicit AudioDrive(int maxBlock);

  // One block of the generator's next frames, in place; returns the output
  // (left, then right) until the next call.
  void processBlock(HostSession& session, InputGenerator& input, int frames, OutputScan& scan);
  // frames in blocks of blockSize (the last one shorter).
  void processSignal(HostSession& session, InputGenerator& input, int64_t frames, int blockSize,
                     OutputScan& scan);
  // From now on the output of every block is kept (keptLeft, keptRight).
  void keepOutput(bool keep) { keeping = keep; }
  std::vector<float>& keptLeft() { return kept[0]; }
  std::vector<float>& keptRight() { return kept[1]; }

  const float* left() const { return buffers.channel(0); }
  const float* right() const { return buffers.channel(1); }

 private:
  ChannelBuffers buffers;
  std::vector<float> kept[2];
  bool keeping = false;
};

// Root mean square of both channels together.
double rms(const std::vector<float>& left, const std::vector<float>& right);
