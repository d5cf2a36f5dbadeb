// The signal engine: all state of the swept filter and the per-block,
// per-sample processing. The parameter model writes `settings` (and the few
// state fields marked as shared); the audio thread runs the rest.
#pragma once

#include <cstdint>

#include "engine/host_clock.h"
#include "engine/midi_input.h"
#include "engine/engine_host.h"
#include "engine/engine_settings.h"
#include "engine/filter_voice.h"
#include "engine/lfo.h"
#include "engine/sample_settings.h"
#include "engine/sweep_envelope.h"
#include "engine/trace_feed.h"
#include "engine/transient_detector.h"

// Settings that follow their targets by at most slewStep per sample.
struct SmoothedSettings {
  float tracePos = 0.5f;
  float clipCur = 0.0f;
  float dryWetCur = 1.0f;
  float qCur = 1.0f;
  float lpHpCur = 1.0f;
  float bpLevelCur = 0.0f;
  float filterVolCur = 1.0f;
};

// The audio-thread-only fields that the modulation steps work on. The block
// loop's modulation pass copies them into a local for each chunk and stores
// them back after it: in the engine's own fields every store to an output
// buffer and every call into the editor could alias them, so the compiler
// would store and reload each one at every sample, while a local whose address
// never escapes stays in registers. Nothing else reads these fields meanwhile.
// The shared fields (settings, sweepPos, sweepEnd, the LFO restart sign, the
// MIDI state, tempoSyncValid) are still read and written in place at every
// sample. Only the blend, damping and trace parts of `filter` are used here.
struct ModulationState {
  TransientDetector detector;
  LfoOscillator lfo;
  SweepStage envelope;
  HostCountdowns clock;
  FilterVoice filter;
  SmoothedSettings smoothed;
  TraceFeed trace;
  // The settings as of settingsChanges (see SampleSettings).
  uint32_t settingsChanges;
  SampleSettings settings;
};

// What the block loop's modulation pass hands its filter pass for each sample
// of a chunk (engine/block_processing.cpp).
struct ChunkFrames;

class SorvoEngine {
 public:
  explicit SorvoEngine(EngineHost& host);

  SorvoEngine(const SorvoEngine&) = delete;
  SorvoEngine& operator=(const SorvoEngine&) = delete;

  // The sample-rate set-up of resume(). A rate that is not a positive finite
  // number keeps the last valid one.
  void setSampleRate(float hostRate);

  // Audio thread. Reads each channel's input before writing its output, so the
  // buffers may be the same.
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);

  // Per-sample modulation on the mono mix: detector, LFO crossing test,
  // trigger decision and actions, envelope stage, LFO advance and output,
  // position sum into envelope.filterPos.
  void processSample(float in, int channel);
  // The transient detector step.
  void processEnvelope(float in, int channel);
  // One display trace point.
  void processPixel(int channel);

  EngineSettings settings;
  TransientDetector detector;
  SweepEnvelope envelope;
  Lfo lfo;
  FilterVoice filter;
  HostClock clock;
  MidiInput midi;
  TraceFeed trace;
  SmoothedSettings smoothed;
  FreqTable freqTable{};

 private:
  ModulationState loadModulationState() const;
  void storeModulationState(const ModulationState& state);

  // The modulation pass of the block loop: up to `count` samples, ending early
  // after a sample that is due a trace point.
  struct ChunkEnd {
    int32_t count;
    bool tracePointDue;
  };
  ChunkEnd modulationPass(const float* left, const float* right, int32_t count, float slewStep,
                          ChunkFrames& frames);
  // The steps of one sample on the block loop's state, inline in
  // engine/modulation_step.h. `in` is the mono mix, finite.
  void modulate(ModulationState& state, float in);
  bool triggerDue(const ModulationState& state) const;
  void fireTrigger(ModulationState& state, float in);
  void restartLfo(ModulationState& state);

  EngineHost& host;
};
