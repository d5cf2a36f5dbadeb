/*
 * Applies one parameter change to the engine. applyParameter checks the index, bundles the change
 * and calls the handler at that index in kHandlers. The handler updates the settings, the values
 * derived from them or the engine's own state, and tells the listener about other parameters that
 * moved along. Publishing comes last, once the handler has returned.
 */
#include "params/parameter_application.h"

#include <algorithm>
#include <array>

#include "engine/sorvo_engine.h"
#include "params/env_speed_curve.h"
#include "params/envelope_times.h"
#include "params/host_resync.h"
#include "params/lfo_rate.h"
#include "params/parameter_ids.h"
#include "params/stored_values.h"
#include "params/sweep_span.h"
#include "params/switch_steps.h"
#include "params/trigger_sync.h"

namespace {

// Holds the listener by reference, so it must not outlive the applyParameter call that builds it.
struct ParameterChange {
  EngineControls engine;
  int32_t index;
  float value;
  LinkedParameterListener& listener;

  EngineSettings& settings() const { return engine.settings(); }
  // Picks the settings field through a table of member pointers, so the index must already be
  // valid.
  void store() const { settings().*kStoredValueFields[index] = value; }
};

void storeOnly(const ParameterChange& c) { c.store(); }

// While Start=End is on, the two frequencies move together and the host hears
// of the one that followed.
void applyStartIsEnd(const ParameterChange& c) {
  EngineSettings& s = c.settings();
  const bool on = c.value > 0.5f;
  s.startIsEnd = on;
  if (!on) return;
  // The end frequency wins when the link is switched on: a start of 0.2 and an end of 0.6 both
  // become 0.6. Switching it off leaves both where they are.
  const float endFreq = s.endFreq;
  s.startFreq = endFreq;
  c.engine.jumpSweepTo(endFreq);
  c.listener.linkedParameterChanged(kStartFreq, endFreq);
  updateSweepSpan(s);
}

void applyStartFreq(const ParameterChange& c) {
  EngineSettings& s = c.settings();
  c.store();
  if (s.startIsEnd) {
    s.endFreq = c.value;
    c.listener.linkedParameterChanged(kEndFreq, c.value);
  }
  // Comes after both frequencies are written, so the span is not worked out from one new and one
  // old value.
  updateSweepSpan(s);
}

void applyEndFreq(const ParameterChange& c) {
  EngineSettings& s = c.settings();
  // Runs before store(), while the settings still hold the previous end frequency.
  c.engine.retargetSweepEnd(c.value);
  c.store();
  if (s.startIsEnd) {
    s.startFreq = c.value;
    c.listener.linkedParameterChanged(kStartFreq, c.value);
  }
  updateSweepSpan(s);
}

void applyAttackTime(const ParameterChange& c) { applyAttack(c.settings(), c.value, c.listener); }
void applyHoldTime(const ParameterChange& c) { applyHold(c.settings(), c.value, c.listener); }
void applyDecayTime(const ParameterChange& c) { applyDecay(c.settings(), c.value, c.listener); }

void applyStartFlip(const ParameterChange& c) {
  c.store();
  c.settings().startFlipMode = flipStep(c.value);
  updateSweepSpan(c.settings());
}

void applyEndFlip(const ParameterChange& c) {
  c.store();
  c.settings().endFlipMode = flipStep(c.value);
  updateSweepSpan(c.settings());
}

// Dyna-Q moves the resonance within a window one half of the Q control wide:
// 0..2q below q = 0.5, 2q-1..1 above.
void applyFilterQ(const ParameterChange& c) {
  EngineSettings& s = c.settings();
  c.store();
  // For q = 0.25 this gives 0.5, a low end of 0 and a span of 0.5; for q = 0.75 it gives 1.5, a
  // low end of 0.5 and again a span of 0.5. At q = 0.5 the window is widest, 0 to 1.
  const float twice = 2.0f * c.value;
  const float low = twice - 1.0f;
  const float dynaQLow = low < 0.0f ? 0.0f : low;
  s.dynaQLow = dynaQLow;
  s.dynaQSpan = std::min(1.0f, twice) - dynaQLow;
}

void applyDynaQ(const ParameterChange& c) {
  c.store();
  c.settings().dynaQMode = switchStepOf(kDynaQ, c.value);
}

void applyTrigSyncSwitch(const ParameterChange& c) { applyTrigSync(c.engine, c.value); }

void applyLfoAmount(const ParameterChange& c) {
  c.store();
  c.settings().lfoDepth = 0.5f * c.value;
  updateSweepSpan(c.settings());
}

void applyLfoDelay(const ParameterChange& c) {
  EngineSettings& s = c.settings();
  c.store();
  // The delay value counts as seconds: 1 at 48000 Hz gives a step of 1/48001. The added 1 keeps
  // the divisor from reaching zero, and with no delay the step is 1, a full fade in one sample.
  s.lfoFadeStep = 1.0f / (c.value * s.currentSampleRate.load() + 1.0f);
}

void applyLfoFreqControl(const ParameterChange& c) { applyLfoFreq(c.settings(), c.value); }
void applyLfoRangeSwitch(const ParameterChange& c) { applyLfoRange(c.engine, c.value); }
void applyLfoFreqSourceSwitch(const ParameterChange& c) { applyLfoFreqSource(c.engine, c.value); }

// Changes only which source the sample-and-hold uses; the host tempo is not
// involved, so no re-fetch.
void applyLfoSync(const ParameterChange& c) {
  c.store();
  c.settings().lfoSyncMode = switchStepOf(kLfoSync, c.value);
  updateSampleHoldSource(c.settings());
}

void applyLfoSyncFlip(const ParameterChange& c) {
  c.store();
  // Anything but 0 counts as on, here and in the MIDI switches below, whereas Start=End needs more
  // than 0.5. A value of 0.3 turns this one on.
  c.engine.setLfoSyncFlip(c.value != 0.0f);
}

void applyEnvSpeed(const ParameterChange& c) {
  c.store();
  c.settings().envFollowCoeff = envFollowCoeffFor(c.value);
}

void applyEnvMod(const ParameterChange& c) {
  c.store();
  // Maps 0..1 to -2..2, with no modulation at the middle, 0.5.
  c.settings().envModDepth = 4.0f * c.value - 2.0f;
}

void applyMidiTrig(const ParameterChange& c) {
  c.store();
  c.engine.setMidiTrig(c.value != 0.0f);
}

void applyMidiTrack(const ParameterChange& c) {
  c.store();
  c.engine.setMidiTrack(c.value != 0.0f);
}

void applyMidiVeloc(const ParameterChange& c) {
  c.store();
  c.engine.setMidiVeloc(c.value != 0.0f);
}

using Handler = void (*)(const ParameterChange&);

// The position in this table is the parameter index, so the order must match the parameter ids. A
// missing entry at the end would still compile and leave a null handler to be called.
constexpr std::array<Handler, kNumParams> kHandlers = {
    applyStartIsEnd,           // kStartIsEnd
    applyStartFreq,            // kStartFreq
    applyEndFreq,              // kEndFreq
    applyAttackTime,           // kAttack
    applyHoldTime,             // kHold
    applyDecayTime,            // kDecay
    applyStartFlip,            // kStartFlip
    applyEndFlip,              // kEndFlip
    applyFilterQ,              // kFilterQ
    storeOnly,                 // kLpHp
    storeOnly,                 // kBpLevel
    storeOnly,                 // kDryWet
    storeOnly,                 // kFilterVol
    storeOnly,                 // kClip
    applyDynaQ,                // kDynaQ
    applyTrigSyncSwitch,       // kTrigSync
    storeOnly,                 // kThreshold
    storeOnly,                 // kSelectivity
    applyLfoAmount,            // kLfoAmount
    applyLfoDelay,             // kLfoDelay
    applyLfoFreqControl,       // kLfoFreq
    applyLfoRangeSwitch,       // kLfoRange
    applyLfoFreqSourceSwitch,  // kLfoFreqSource
    applyLfoSync,              // kLfoSync
    applyLfoSyncFlip,          // kLfoSyncFlip
    applyEnvSpeed,             // kEnvSpeed
    applyEnvMod,               // kEnvMod
    applyMidiTrig,             // kMidiTrig
    applyMidiTrack,            // kMidiTrack
    applyMidiVeloc,            // kMidiVeloc
};

}  // namespace

void applyParameter(SorvoEngine& engine, int32_t index, float value,
                    LinkedParameterListener& listener) {
  // An unknown index is dropped silently: nothing is stored, reported or published.
  if (!isParameterIndex(index)) return;
  const EngineControls controls = engine.controls();
  // One handler can change several settings, as when a longer attack pushes hold and decay up, so
  // publishing waits until it is done.
  kHandlers[index](ParameterChange{controls, index, value, listener});
  // The audio thread's copy of the settings follows from its next sample.
  controls.publishChanges();
}
