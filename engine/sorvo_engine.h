// The signal engine: all state of the swept filter and the per-block,
// per-sample processing. The parameter model writes `settings` (and the few
// state fields marked as shared); the audio thread runs the rest.
#pragma once

#include <cstdint>

#include "effect/host_clock.h"
#include "effect/midi_input.h"
#include "engine/engine_host.h"
#include "engine/engine_settings.h"
#include "engine/filter_voice.h"
#include "engine/lfo.h"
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
  float processChannel(int channel, float input);

  EngineHost& host;
};
