// Runs a VST 3 instance over a test signal the way the validator's VST 3
// checks need it: blocks of given sizes, both outputs scanned, with a hook
// before each block to queue parameter changes or events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "hosts/vst3/vst3_instance.h"
#include "validator/output_scan.h"
#include "validator/test_signals.h"

class Vst3Drive {
 public:
  // Buffers for blocks of up to maxBlock frames on the main buses.
  Vst3Drive(Vst3Instance& instance, int maxBlock);

  // Feeds `frames` of the input in blocks from blockSize(), calling
  // before(blockStart, blockFrames) first; every output sample is scanned.
  // inPlace hands each input buffer as the output buffer. False at the
  // first block process refuses.
  bool run(InputGenerator& input, int64_t frames, const std::function<int()>& blockSize,
           OutputScan& scan, const std::function<void(int64_t, int)>& before = {},
           bool inPlace = false);
  const std::vector<float>& recorded() const { return recording; }
  void record(bool on) { recordingOn = on; }

 private:
  Vst3Instance& instance;
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::vector<float> recording;
  bool recordingOn = false;
};
