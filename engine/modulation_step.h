// The per-sample modulation on the mono mix: detector, LFO crossing test,
// trigger decision and actions, envelope stage, LFO, and the position sum that
// the filter reads. Inline, as the block loop runs it at every sample; for the
// engine's own sources.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/sorvo_engine.h"
#include "engine/unit_range.h"

namespace modulation_detail {

// Finite channels can still overflow in the mono sum; the detector then sees the
// largest float instead of an infinity that would make its ratios NaN.
inline float boundedMono(float in) {
  if (std::isnan(in)) return 0.0f;
  if (in > FLT_MAX) return FLT_MAX;
  if (in < -FLT_MAX) return -FLT_MAX;
  return in;
}

// Sample-and-hold value from the input when the LFO does not supply one: the
// fractional digits of the scaled sample, -2..2. A product too large to have
// fractional digits has none.
inline float inputNoise(float in) {
  const float m = in * 500000.0f;
  if (!std::isfinite(m)) return 0.0f;
  return 2.0f * (m - std::trunc(m));
}

}  // namespace modulation_detail

inline void SorvoEngine::restartLfo(ModulationState& s) {
  lfo.restart(s.lfo, s.settings.lfoSyncFlip);
  s.trace.traceMark = true;
}

// The first source that asks fires; a MIDI note fires whatever the source.
inline bool SorvoEngine::triggerDue(const ModulationState& s) const {
  const SampleSettings& set = s.settings;
  if (s.lfo.lfoCrossed && set.trigFromLfo) return true;
  if (s.clock.gridTick && set.trigFromHost) return true;
  const TransientDetector& d = s.detector;
  if (d.detected && !d.armed && d.peak >= set.threshold && set.trigFromAudio) return true;
  return midi.midiTriggerPending;
}

inline void SorvoEngine::fireTrigger(ModulationState& s, float in) {
  s.clock.gridTick = false;
  s.lfo.lfoCrossed = false;
  midi.midiTriggerPending = false;
  s.detector.detected = false;
  s.trace.traceMark = true;
  // The trace point at the end of this sample marks the sweep's start.
  s.trace.traceCounter = s.settings.traceInterval;

  s.lfo.lfoFade = 0.0f;
  // The LFO's value before this sample's advance.
  const float rnd =
      s.settings.sampleHoldFromLfo ? s.lfo.lfoSin : modulation_detail::inputNoise(in);
  envelope.start(s.envelope, s.settings, rnd);

  if (s.settings.lfoSyncMode == kLfoSyncTrigger) restartLfo(s);
}

inline void SorvoEngine::modulate(ModulationState& s, float in) {
  s.detector.process(in, s.settings, host);
  s.lfo.testCrossing();

  if (triggerDue(s)) [[unlikely]] {
    fireTrigger(s, in);
  } else if (s.envelope.sweepCount < std::numeric_limits<int32_t>::max()) {
    // The block end folds the count back long before this limit; only a single
    // block of two billion samples could reach it.
    s.envelope.sweepCount += 1;
  }
  const float sweepPos = envelope.advanceStage(s.envelope, s.settings);

  s.lfo.advance(s.settings.lfoIncrement);
  if (s.clock.barTick) [[unlikely]] {
    s.clock.barTick = false;
    if (s.settings.lfoSyncMode == kLfoSyncHostBar) {
      restartLfo(s);
      // So that a From LFO trigger source fires on the next sample.
      s.lfo.lfoCrossed = true;
    }
  }
  s.lfo.updateOutput(s.settings);

  s.envelope.filterPos = limitUnitNaNToZero(s.lfo.lfoMod + sweepPos + s.detector.envModLevel);
}
