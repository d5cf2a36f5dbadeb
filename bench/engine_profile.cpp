// A fixed workload for instruction counts: the given seconds of the
// benchmarks' transient input through the plug-in's dispatcher, in blocks of
// the given size, or through the floor. Under callgrind, whose counts repeat
// exactly whatever else the machine runs (bench/profile_stages.sh):
//   valgrind --tool=callgrind --toggle-collect='*processWorkload*'
//     drovanelle_profile <program 0..8 | floor> <block frames> <seconds>
// It prints the frames processed and a hash of the output, so that two builds
// can be compared bit for bit on the benchmarks' own workloads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// FNV-1a over the output samples' bits.
struct OutputHash {
  uint64_t state = 0xCBF29CE484222325ull;

  void add(const float* samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      uint32_t bits = 0;
      std::memcpy(&bits, &samples[i], sizeof bits);
      for (int byte = 0; byte < 4; ++byte) {
        state ^= (bits >> (8 * byte)) & 0xFFu;
        state *= 0x100000001B3ull;
      }
    }
  }
};

}  // namespace

// Out of line under a name of its own, so that the counts leave it out.
[[gnu::noinline]] void collectOutput(OutputHash& hash, const float* left, const float* right,
                                     int32_t count) {
  hash.add(left, count);
  hash.add(right, count);
}

// Out of line and outside the anonymous namespace, so that callgrind can
// count from its entry by name. Returns the frames processed.
[[gnu::noinline]] long processWorkload(const Workload& workload, int32_t block, long frames,
                                       OutputHash& hash) {
  const TransientInput& input = TransientInput::get();
  std::vector<float> outLeft(static_cast<std::size_t>(block));
  std::vector<float> outRight(static_cast<std::size_t>(block));
  std::size_t position = 0;
  long done = 0;
  while (done < frames) {
    workload.process(input.left.data() + position, input.right.data() + position, outLeft.data(),
                     outRight.data(), block);
    collectOutput(hash, outLeft.data(), outRight.data(), block);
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
  OutputHash hash;
  long done = 0;
  if (what == "floor") {
    done = processWorkload(Workload{nullptr, &floor}, block, frames, hash);
  } else {
    PluginHost host;
    host.startProcessing(kSampleRate, block);
    host.dispatch(effSetProgram, 0, std::atoi(what.c_str()));
    done = processWorkload(Workload{&host, nullptr}, block, frames, hash);
  }
  std::printf("%ld frames, output hash %016llx\n", done, static_cast<unsigned long long>(hash.state));
  return 0;
}
