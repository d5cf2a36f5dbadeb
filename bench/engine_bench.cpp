// Cost per stereo frame of processReplacing through the plug-in's dispatcher,
// for programs that exercise the detector, the LFO with Dyna-Q and LFO-fired
// sample-and-hold, next to a floor that runs only what no implementation can
// skip: the two-channel filter recursion and one double-precision sine per
// sample. Counters: "per_frame" is the time per stereo frame, "realtime" the
// seconds of audio per second of processing, "x_floor" the time per frame over
// the floor's (when the floor ran first in the same process).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/plugin_host.h"

namespace {

constexpr float kSampleRate = 44100.0f;
constexpr int kBlock = 512;
constexpr int kStartUpProgram = 8;
constexpr int kStepFilter = 5;
constexpr int kTranceGroove = 7;

// One second of bursts of decaying noise: a transient every quarter second.
struct TransientInput {
  std::vector<float> left, right;

  TransientInput() : left(44100), right(44100) {
    uint32_t seed = 12345;
    for (std::size_t i = 0; i < left.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
      const float envelope = std::exp(-static_cast<float>(i % 11025) / 1500.0f);
      left[i] = 0.7f * noise * envelope;
      right[i] = 0.6f * noise * envelope;
    }
  }
};

const TransientInput& transientInput() {
  static const TransientInput input;
  return input;
}

// Seconds per frame of the floor, once it has run.
double floorSecondsPerFrame = 0.0;

class FrameTimer {
 public:
  FrameTimer() : start(std::chrono::steady_clock::now()) {}
  double secondsPerFrame(const benchmark::State& state) const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (static_cast<double>(state.iterations()) * kBlock);
  }

 private:
  std::chrono::steady_clock::time_point start;
};

void setCounters(benchmark::State& state, double secondsPerFrame) {
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["realtime"] = benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
  if (floorSecondsPerFrame > 0.0)
    state.counters["x_floor"] = secondsPerFrame / floorSecondsPerFrame;
}

void processProgram(benchmark::State& state, int program) {
  PluginHost host;
  host.startProcessing(kSampleRate, kBlock);
  host.dispatch(effSetProgram, 0, program);
  const TransientInput& input = transientInput();
  std::vector<float> outLeft(kBlock);
  std::vector<float> outRight(kBlock);
  std::size_t position = 0;
  const FrameTimer timer;
  for (auto _ : state) {
    float* inputs[2] = {const_cast<float*>(input.left.data() + position),
                        const_cast<float*>(input.right.data() + position)};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    host.processReplacing(inputs, outputs, kBlock);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
    position += kBlock;
    if (position + kBlock > input.left.size()) position = 0;
  }
  setCounters(state, timer.secondsPerFrame(state));
}

void StartUpProgram(benchmark::State& state) { processProgram(state, kStartUpProgram); }
void TranceGroove(benchmark::State& state) { processProgram(state, kTranceGroove); }
void StepFilter(benchmark::State& state) { processProgram(state, kStepFilter); }

// The floor: per sample one coefficient from a double sine of a moving
// frequency, then the recursion on both channels.
void FilterRecursionFloor(benchmark::State& state) {
  const TransientInput& input = transientInput();
  std::vector<float> outLeft(kBlock);
  std::vector<float> outRight(kBlock);
  const float piOverSampleRate = 3.1415927f / kSampleRate;
  const float damping = 0.65f;
  float low[2] = {0.0f, 0.0f};
  float band[2] = {0.0f, 0.0f};
  float frequency = 500.0f;
  std::size_t position = 0;
  const FrameTimer timer;
  for (auto _ : state) {
    const float* in[2] = {input.left.data() + position, input.right.data() + position};
    float* out[2] = {outLeft.data(), outRight.data()};
    for (int i = 0; i < kBlock; ++i) {
      frequency = frequency < 7000.0f ? frequency * 1.0001f : 500.0f;
      const float coeff =
          static_cast<float>(2.0 * std::sin(static_cast<double>(frequency * piOverSampleRate)));
      for (int c = 0; c < 2; ++c) {
        low[c] = low[c] + coeff * band[c];
        const float high = in[c][i] - low[c] - damping * band[c];
        band[c] = band[c] + coeff * high;
        out[c][i] = low[c];
      }
    }
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
    position += kBlock;
    if (position + kBlock > input.left.size()) position = 0;
  }
  floorSecondsPerFrame = timer.secondsPerFrame(state);
  setCounters(state, floorSecondsPerFrame);
}

}  // namespace

BENCHMARK(FilterRecursionFloor);
BENCHMARK(StartUpProgram);
BENCHMARK(TranceGroove);
BENCHMARK(StepFilter);

BENCHMARK_MAIN();
