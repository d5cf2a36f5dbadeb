// Runs an LV2 instance over a test signal the way the validator's LV2 checks
// need it: blocks of given sizes, both outputs scanned, with a hook before each
// block to change controls or add events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "hosts/lv2/lv2_instance.h"
#include "validator/output_scan.h"
#include "validator/test_signals.h"

class Lv2Drive {
 public:
  // Buffers for blocks of up to maxBlock frames.
  Lv2Drive(Lv2Instance& instance, int maxBlock);

  // Feeds `frames` of the input in blocks from blockSize() (a new size for
  // each block), calling before(blockStart, blockFrames) first; every output
  // sample is scanned. inPlace hands each input buffer as the output buffer.
  void run(InputGenerator& input, int64_t frames, const std::function<int()>& blockSize,
           OutputScan& scan, const std::function<void(int64_t, int)>& before = {},
           bool inPlace = false);
  // The outputs of the last block.
  const std::vector<std::vector<float>>& outputs() const { return out; }
  // Everything the outputs held, channel after channel, block after block.
  const std::vector<float>& recorded() const { return recording; }
  void record(bool on) { recordingOn = on; }

 private:
  Lv2Instance& instance;
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::vector<float> recording;
  bool recordingOn = false;
};
