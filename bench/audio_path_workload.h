// What the audio-path benchmarks share: the programs and block sizes they
// run, the transient input walked block by block, and the VST 2.4 module's
// blocks timed as the reference the other builds are measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/transient_input.h"
#include "tests/support/plugin_host.h"

namespace audio_path {

constexpr float kSampleRate = 44100.0f;
constexpr int kStartUpProgram = 8;
constexpr int kStepFilter = 5;
constexpr int kTranceGroove = 7;
constexpr int kFramesPerIteration = 4096;

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Walks through the transient input block by block, wrapping at its end.
class InputCursor {
 public:
  explicit InputCursor(int32_t blockFrames) : block(static_cast<std::size_t>(blockFrames)) {}

  const float* left() const { return TransientInput::get().left.data() + position; }
  const float* right() const { return TransientInput::get().right.data() + position; }
  void advance() {
    position += block;
    if (position + block > TransientInput::kFrames) position = 0;
  }

 private:
  std::size_t block;
  std::size_t position = 0;
};

// The start-up program, "Trance Groove" and "Step Filter" at blocks of 32,
// 64 and 512 frames.
inline void programsAndBlocks(benchmark::internal::Benchmark* b) {
  b->ArgNames({"program", "block"});
  for (const int program : {kStartUpProgram, kTranceGroove, kStepFilter})
    for (const int block : {32, 64, 512}) b->Args({program, block});
}

// Seconds for `blocks` blocks of the input through the VST 2.4 module.
inline double timeVst2Blocks(PluginHost& host, InputCursor& input, std::vector<float>& outLeft,
                             std::vector<float>& outRight, int32_t block, int blocks) {
  const Clock::time_point start = Clock::now();
  for (int b = 0; b < blocks; ++b) {
    // The effect reads its inputs only.
    float* inputs[2] = {const_cast<float*>(input.left()), const_cast<float*>(input.right())};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    host.processReplacing(inputs, outputs, block);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
    input.advance();
  }
  return secondsSince(start);
}

}  // namespace audio_path
