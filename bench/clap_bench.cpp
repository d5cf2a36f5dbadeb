// Cost per stereo frame of the audio path through Drovanelle.clap against the
// same through Drovanelle.so, for the programs and block sizes of
// engine_bench.cpp.
//
// ClapAgainstVst/<program>/<block>: each iteration runs about 4096 frames
// through the CLAP module's process, called straight through the plug-in
// record as a lean host calls it (a playing transport each block, no events),
// and then the same frames through the VST 2.4 module's processReplacing,
// timed apart, so that both see the same load.
// Counters: ns_per_frame (CLAP), vst_ns_per_frame and x_vst (their ratio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/audio_path_workload.h"
#include "formats/clap/abi/presets.h"
#include "hosts/clap/clap_event_list.h"
#include "hosts/clap/clap_events.h"
#include "hosts/clap/clap_instance.h"
#include "hosts/clap/clap_module.h"

namespace {

using namespace audio_path;

const ClapModule& clapModule() {
  static const ClapModule module(DROVANELLE_CLAP_PATH, ClapModule::Unload::kNever);
  return module;
}

void ClapAgainstVst(benchmark::State& state) {
  const auto program = static_cast<int>(state.range(0));
  const auto block = static_cast<int32_t>(state.range(1));
  const int blocksPerIteration = kFramesPerIteration / block;

  PluginHost vst;
  vst.startProcessing(kSampleRate, block);
  vst.dispatch(effSetProgram, 0, program);

  ClapInstance clap(clapModule(), "com.vandrek.drovanelle");
  if (program < kStartUpProgram) {
    const auto* presets =
        static_cast<const clap::PluginPresetLoad*>(clap.extension(clap::kExtPresetLoad));
    const std::string key = std::to_string(program);
    presets->fromLocation(clap.plugin(), clap::kPresetLocationPlugin, nullptr, key.c_str());
  }
  clap.resume(kSampleRate, static_cast<uint32_t>(block));
  ClapSongPosition song;
  song.tempo = 120.0;
  song.beats = 0.0;
  song.timeSignature = ClapTimeSignature{4, 4};
  const ClapEventList none;
  ClapEventList output;
  float* clapIn[2] = {nullptr, nullptr};
  float* clapOut[2] = {nullptr, nullptr};
  const clap::AudioBuffer inputBuffer{clapIn, nullptr, 2, 0, 0};
  clap::AudioBuffer outputBuffer{clapOut, nullptr, 2, 0, 0};
  clap::Process process{0, static_cast<uint32_t>(block), nullptr, &inputBuffer, &outputBuffer,
                        1, 1, none.input(), output.output()};
  const clap::Plugin* plugin = clap.plugin();

  std::vector<float> outLeft(static_cast<std::size_t>(block));
  std::vector<float> outRight(static_cast<std::size_t>(block));
  InputCursor clapInput(block);
  InputCursor vstInput(block);
  double clapSeconds = 0.0;
  double vstSeconds = 0.0;
  double beats = 0.0;
  const double beatsPerBlock = block * 2.0 / kSampleRate;
  // The host's transport records, made before the timing as a host keeps
  // its own; the VST 2.4 module asks for its time only when it needs it.
  std::vector<clap::TransportEvent> transports(static_cast<std::size_t>(blocksPerIteration));
  for (auto _ : state) {
    for (clap::TransportEvent& next : transports) {
      song.beats = beats;
      song.barStartBeats = beats - std::fmod(beats, 4.0);
      next = makeTransport(0, song);
      beats += beatsPerBlock;
    }
    const Clock::time_point clapStart = Clock::now();
    for (int b = 0; b < blocksPerIteration; ++b) {
      process.transport = &transports[static_cast<std::size_t>(b)];
      clapIn[0] = const_cast<float*>(clapInput.left());
      clapIn[1] = const_cast<float*>(clapInput.right());
      clapOut[0] = outLeft.data();
      clapOut[1] = outRight.data();
      plugin->process(plugin, &process);
      process.steadyTime += block;
      benchmark::DoNotOptimize(outLeft.data());
      clapInput.advance();
    }
    const double clapIteration = secondsSince(clapStart);
    vstSeconds += timeVst2Blocks(vst, vstInput, outLeft, outRight, block, blocksPerIteration);
    clapSeconds += clapIteration;
    state.SetIterationTime(clapIteration);
  }
  const double frames = static_cast<double>(state.iterations()) * blocksPerIteration * block;
  state.counters["ns_per_frame"] = clapSeconds / frames * 1e9;
  state.counters["vst_ns_per_frame"] = vstSeconds / frames * 1e9;
  state.counters["x_vst"] = clapSeconds / vstSeconds;
}

}  // namespace

BENCHMARK(ClapAgainstVst)->Apply(programsAndBlocks)->UseManualTime();

BENCHMARK_MAIN();
