// Cost per stereo frame of the VST 3 build against the VST 2.4 build, both
// loaded from their modules as hosts load them, on the transient input at
// 44100 Hz, for the start-up program, "Trance Groove" and "Step Filter" at
// block sizes 32, 64 and 512. The format's extra work per block (reading the
// change and event lists, the bypass) should cost at most 3 % more per frame.
//
// Vst3AgainstVst2/<program>/<block>: each iteration runs about 4096 frames
// through the VST 3 processor and then the same frames through the VST 2.4
// effect, timed apart, so that both see the same load on a shared machine.
// Counters: ns_per_frame (VST 3), vst2_ns_per_frame, x_vst2 (their ratio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/audio_path_workload.h"
#include "hosts/vst3/vst3_instance.h"
#include "hosts/vst3/vst3_module.h"

namespace {

using namespace audio_path;

constexpr vst3::ParamID kProgramParam = 30;

void Vst3AgainstVst2(benchmark::State& state) {
  const auto program = static_cast<int32_t>(state.range(0));
  const auto block = static_cast<int32_t>(state.range(1));
  const int blocksPerIteration = kFramesPerIteration / block;

  PluginHost vst2;
  vst2.startProcessing(kSampleRate, block);
  vst2.dispatch(effSetProgram, 0, program);

  Vst3Module module(DROVANELLE_VST3_BUNDLE);
  Vst3Instance vst3(module);
  vst3.prepare(kSampleRate, block);
  vst3.setParameter(kProgramParam, program / 15.0);
  vst3.inputChanges().add(kProgramParam, 0, program / 15.0);
  vst3.process(nullptr, nullptr, 0);

  std::vector<float> outLeft(static_cast<std::size_t>(block));
  std::vector<float> outRight(static_cast<std::size_t>(block));
  InputCursor vst3Input(block);
  InputCursor vst2Input(block);
  double vst3Seconds = 0.0;
  double vst2Seconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point vst3Start = Clock::now();
    for (int b = 0; b < blocksPerIteration; ++b) {
      float* inputs[2] = {const_cast<float*>(vst3Input.left()), const_cast<float*>(vst3Input.right())};
      float* outputs[2] = {outLeft.data(), outRight.data()};
      vst3.process(inputs, outputs, block);
      benchmark::DoNotOptimize(outLeft.data());
      benchmark::DoNotOptimize(outRight.data());
      vst3Input.advance();
    }
    const double vst3Iteration = secondsSince(vst3Start);
    vst2Seconds += timeVst2Blocks(vst2, vst2Input, outLeft, outRight, block, blocksPerIteration);
    vst3Seconds += vst3Iteration;
    state.SetIterationTime(vst3Iteration);
  }
  const double frames = static_cast<double>(state.iterations()) * blocksPerIteration * block;
  state.counters["ns_per_frame"] = vst3Seconds / frames * 1e9;
  state.counters["vst2_ns_per_frame"] = vst2Seconds / frames * 1e9;
  state.counters["x_vst2"] = vst3Seconds / vst2Seconds;
}

}  // namespace

BENCHMARK(Vst3AgainstVst2)->Apply(programsAndBlocks)->UseManualTime();

BENCHMARK_MAIN();
