// The per-sample modulation on the mono mix: detector, LFO crossing test,
// trigger decision and actions, envelope stage, LFO, and the position sum that
// the filter reads.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/sorvo_engine.h"

namespace {

// Finite channels can still overflow in the mono sum; the detector then sees the
// largest float instead of an infinity that would make its ratios NaN.
float boundedMono(float in) {
  if (std::isnan(in)) return 0.0f;
  if (in > FLT_MAX) return FLT_MAX;
  if (in < -FLT_MAX) return -FLT_MAX;
  return in;
}

// Sample-and-hold value from the input when the LFO does not supply one: the
// fractional digits of the scaled sample, -2..2. A product too large to have
// fractional digits has none.
float inputNoise(float in) {
  const float m = in * 500000.0f;
  if (!std::isfinite(m)) return 0.0f;
  return 2.0f * (m - std::trunc(m));
}

float limitUnit(float position) {
  if (position > 1.0f) return 1.0f;
  if (!(position >= 0.0f)) return 0.0f;
  return position;
}

void restartLfo(SorvoEngine& e) {
  e.lfo.restart(e.settings.lfoSyncFlip);
  e.trace.traceMark = true;
}

// The first source that asks fires; a MIDI note fires whatever the source.
bool triggerDue(const SorvoEngine& e) {
  const EngineSettings& s = e.settings;
  if (e.lfo.lfoCrossed && s.trigFromLfo) return true;
  if (e.clock.gridTick && s.trigFromHost) return true;
  const TransientDetector& d = e.detector;
  if (d.detected && !d.armed && d.peak >= s.threshold && s.trigFromAudio) return true;
  return e.midi.midiTriggerPending;
}

void fireTrigger(SorvoEngine& e, float in) {
  e.clock.gridTick = false;
  e.lfo.lfoCrossed = false;
  e.midi.midiTriggerPending = false;
  e.detector.detected = false;
  e.trace.traceMark = true;
  // The trace point at the end of this sample marks the sweep's start.
  e.trace.traceCounter = e.settings.traceInterval;

  e.lfo.lfoFade = 0.0f;
  // The LFO's value before this sample's advance.
  const float rnd = e.settings.sampleHoldFromLfo ? e.lfo.lfoSin : inputNoise(in);
  e.envelope.start(e.settings, rnd);

  if (e.settings.lfoSyncMode == kLfoSyncTrigger) restartLfo(e);
}

}  // namespace

void SorvoEngine::processEnvelope(float in, int) { detector.process(in, settings, host); }

void SorvoEngine::processSample(float in, int channel) {
  in = boundedMono(in);
  processEnvelope(in, channel);
  lfo.testCrossing();

  if (triggerDue(*this)) {
    fireTrigger(*this, in);
  } else if (envelope.sweepCount < std::numeric_limits<int32_t>::max()) {
    // The block end folds the count back long before this limit; only a single
    // block of two billion samples could reach it.
    envelope.sweepCount += 1;
  }
  envelope.advanceStage(settings);

  lfo.advance(settings.lfoIncrement);
  if (clock.barTick) {
    clock.barTick = false;
    if (settings.lfoSyncMode == kLfoSyncHostBar) {
      restartLfo(*this);
      // So that a From LFO trigger source fires on the next sample.
      lfo.lfoCrossed = true;
    }
  }
  lfo.updateOutput(settings);

  envelope.filterPos = limitUnit(lfo.lfoMod + envelope.sweepPos + detector.envModLevel);
}
