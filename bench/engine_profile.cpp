// A fixed workload for instruction counts: the given seconds of the
// benchmarks' transient input through the plug-in's dispatcher, in blocks of
// the given size, or through the floor. Under callgrind, whose counts repeat
// exactly whatever else the machine runs (bench/profile_stages.sh):
//   valgrind --tool=callgrind --toggle-collect='*processWorkload*'
//     drovanelle_profile <program 0..8 | floor> <block frames> <seconds>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/frame_floor.h"
#include "bench/transient_input.h"
#include "tests/support/plugin_host.h"

namespace {

constexpr float kSampleRate = 44100.0f;

// Either the plug-in or the floor, for one block.
struct Workload {
  PluginHost* host;
  FrameFloor* floor;

  void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
               int32_t frames) const {
    if (floor) {
      floor->process(inLeft, inRight, outLeft, outRight, frames);
      return;
    }
    float* inputs[2] = {const_cast<float*>(inLeft), const_cast<float*>(inRight)};
    float* outputs[2] = {outLeft, outRight};
    host->processReplacing(inputs, outputs, frames);
  }
};

}  // namespace

// Out of line and outside the anonymous namespace, so that callgrind can
// count from its entry by name. Returns the frames processed.
[[gnu::noinline]] long processWorkload(const Workload& workload, int32_t block, long frames) {
  const TransientInput& input = TransientInput::get();
  std::vector<float> outLeft(static_cast<std::size_t>(block));
  std::vector<float> outRight(static_cast<std::size_t>(block));
  std::size_t position = 0;
  long done = 0;
  while (done < frames) {
    workload.process(input.left.data() + position, input.right.data() + position, outLeft.data(),
                     outRight.data(), block);
    done += block;
    position += static_cast<std::size_t>(block);
    if (position + static_cast<std::size_t>(block) > input.left.size()) position = 0;
  }
  return done;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <program 0..8 | floor> <block frames> <seconds>\n", argv[0]);
    return 2;
  }
  const std::string what = argv[1];
  const int32_t block = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  if (block <= 0 || block > 4096 || !(seconds > 0.0)) {
    std::fprintf(stderr, "block must be 1..4096 and seconds positive\n");
    return 2;
  }
  const long frames = static_cast<long>(seconds * kSampleRate);
  TransientInput::get();
  FrameFloor floor(kSampleRate);
  long done = 0;
  if (what == "floor") {
    done = processWorkload(Workload{nullptr, &floor}, block, frames);
  } else {
    PluginHost host;
    host.startProcessing(kSampleRate, block);
    host.dispatch(effSetProgram, 0, std::atoi(what.c_str()));
    done = processWorkload(Workload{&host, nullptr}, block, frames);
  }
  std::printf("%ld frames\n", done);
  return 0;
}
