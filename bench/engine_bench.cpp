// Cost per stereo frame of the audio path at 44100 Hz, for the start-up
// program, "Trance Groove" (LFO and Dyna-Q) and "Step Filter" (LFO-fired
// sample-and-hold) on the transient input, at the block sizes hosts use for
// low latency (32, 64) and the usual 512.
//
// AudioPath/<program>/<block>: processReplacing through the plug-in's
// dispatcher. Each iteration runs about 4096 frames of the plug-in and then the
// same frames through the floor (bench/frame_floor.h), timed apart, so that
// both see the same load on a shared machine. Counters: ns_per_frame (the
// plug-in), floor_ns_per_frame, x_floor (their ratio), realtime (seconds of
// audio per second of processing).
//
// FloorOnly/<block>: the floor by itself.
//
// Stage/<program>/<block>/<until>: the engine's block loop without the
// dispatcher, cut after a stage (bench/engine_stages.h): until 0 the
// modulation pass with the trace points, 1 with the sines and the filter
// coefficients, 2 the whole loop. The differences are the stages'
// costs; AudioPath minus "+filter" is the per-block cost of the format layer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/audio_path_workload.h"
#include "bench/engine_stages.h"
#include "bench/frame_floor.h"
#include "tests/support/plugin_host.h"

namespace {

using namespace audio_path;

void setFrameCounters(benchmark::State& state, double frames, double seconds) {
  state.counters["ns_per_frame"] = seconds / frames * 1e9;
  state.counters["realtime"] = frames / kSampleRate / seconds;
}

void AudioPath(benchmark::State& state) {
  const auto program = static_cast<VstInt32>(state.range(0));
  const auto block = static_cast<int32_t>(state.range(1));
  const int blocksPerIteration = kFramesPerIteration / block;
  PluginHost host;
  host.startProcessing(kSampleRate, block);
  host.dispatch(effSetProgram, 0, program);
  FrameFloor floor(kSampleRate);
  std::vector<float> outLeft(static_cast<std::size_t>(block));
  std::vector<float> outRight(static_cast<std::size_t>(block));
  InputCursor pluginInput(block);
  InputCursor floorInput(block);
  double pluginSeconds = 0.0;
  double floorSeconds = 0.0;
  for (auto _ : state) {
    const double pluginIteration =
        timeVst2Blocks(host, pluginInput, outLeft, outRight, block, blocksPerIteration);
    const Clock::time_point floorStart = Clock::now();
    for (int b = 0; b < blocksPerIteration; ++b) {
      floor.process(floorInput.left(), floorInput.right(), outLeft.data(), outRight.data(), block);
      benchmark::DoNotOptimize(outLeft.data());
      benchmark::DoNotOptimize(outRight.data());
      floorInput.advance();
    }
    floorSeconds += secondsSince(floorStart);
    pluginSeconds += pluginIteration;
    state.SetIterationTime(pluginIteration);
  }
  const double frames = static_cast<double>(state.iterations()) * blocksPerIteration * block;
  setFrameCounters(state, frames, pluginSeconds);
  state.counters["floor_ns_per_frame"] = floorSeconds / frames * 1e9;
  state.counters["x_floor"] = pluginSeconds / floorSeconds;
}

void Stage(benchmark::State& state) {
  const auto program = static_cast<int32_t>(state.range(0));
  const auto block = static_cast<int32_t>(state.range(1));
  const auto until = static_cast<EngineStages::Until>(state.range(2));
  EngineStages stages(kSampleRate, program);
  std::vector<float> outLeft(static_cast<std::size_t>(block));
  std::vector<float> outRight(static_cast<std::size_t>(block));
  InputCursor input(block);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    stages.processBlock(input.left(), input.right(), outLeft.data(), outRight.data(), block, until);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
    input.advance();
  }
  setFrameCounters(state, static_cast<double>(state.iterations()) * block, secondsSince(start));
}

void FloorOnly(benchmark::State& state) {
  const auto block = static_cast<int32_t>(state.range(0));
  FrameFloor floor(kSampleRate);
  std::vector<float> outLeft(static_cast<std::size_t>(block));
  std::vector<float> outRight(static_cast<std::size_t>(block));
  InputCursor input(block);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    floor.process(input.left(), input.right(), outLeft.data(), outRight.data(), block);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
    input.advance();
  }
  setFrameCounters(state, static_cast<double>(state.iterations()) * block, secondsSince(start));
}

void stagesOfPrograms(benchmark::internal::Benchmark* b) {
  b->ArgNames({"program", "block", "until"});
  for (const int program : {kStartUpProgram, kTranceGroove, kStepFilter})
    for (const int block : {32, 64, 512})
      for (const auto until : {EngineStages::kModulation, EngineStages::kSines, EngineStages::kFilter})
        b->Args({program, block, until});
}

}  // namespace

BENCHMARK(FloorOnly)->ArgName("block")->Arg(32)->Arg(64)->Arg(512);
BENCHMARK(AudioPath)->Apply(programsAndBlocks)->UseManualTime();
BENCHMARK(Stage)->Apply(stagesOfPrograms);

BENCHMARK_MAIN();
