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

struct ParameterChange {
  SorvoEngine& engine;
  int32_t index;
  float value;
  LinkedParameterListener& listener;

  EngineSettings& settings() const { return engine.settings; }
  void store() const { engine.settings.*kStoredValueFields[index] = value; }
};

void storeOnly(const ParameterChange& c) { c.store(); }

// While Start=End is on, the two frequencies move together and the host hears
// of the one that followed.
void applyStartIsEnd(const ParameterChange& c) {
  EngineSettings& s = c.settings();
  const bool on = c.value > 0.5f;
  s.startIsEnd = on;
  if (!on) return;
  const float endFreq = s.endFreq;
  s.startFreq = endFreq;
  c.engine.envelope.sweepPos = endFreq;  // the filter jumps there at once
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
  updateSweepSpan(s);
}

void applyEndFreq(const ParameterChange& c) {
  EngineSettings& s = c.settings();
  c.engine.envelope.sweepEnd = c.value;  // a running sweep ends at the new frequency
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
  const float twice = 2.0f * c.value;
  const float low = twice - 1.0f;
  const float dynaQLow = low < 0.0f ? 0.0f : low;
  s.dynaQLow = dynaQLow;
  s.dynaQSpan = std::min(1.0f, twice) - dynaQLow;
}

void applyDynaQ(const ParameterChange& c) {
  c.store();
  c.settings().dynaQMode = switchStep(4.0f * c.value);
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
  s.lfoFadeStep = 1.0f / (c.value * s.currentSampleRate.load() + 1.0f);
}

void applyLfoFreqControl(const ParameterChange& c) { applyLfoFreq(c.engine, c.value); }
void applyLfoRangeSwitch(const ParameterChange& c) { applyLfoRange(c.engine, c.value); }
void applyLfoFreqSourceSwitch(const ParameterChange& c) { applyLfoFreqSource(c.engine, c.value); }

// Changes only which source the sample-and-hold uses; the host tempo is not
// involved, so no re-fetch.
void applyLfoSync(const ParameterChange& c) {
  c.store();
  c.settings().lfoSyncMode = switchStep(2.0f * c.value);
  updateSampleHoldSource(c.settings());
}

// Each non-zero setting reverses the sign of the next LFO restart. Switching
// the flip off before a restart has used the reversal leaves the sign alone,
// so on-off without a restart in between changes nothing.
void applyLfoSyncFlip(const ParameterChange& c) {
  Lfo& lfo = c.engine.lfo;
  c.store();
  const bool on = c.value != 0.0f;
  if (on || !lfo.lfoSyncFlipWasOn.load()) lfo.lfoRestartSign = -lfo.lfoRestartSign.load();
  lfo.lfoSyncFlipWasOn = on;
}

void applyEnvSpeed(const ParameterChange& c) {
  c.store();
  c.settings().envFollowCoeff = envFollowCoeffFor(c.value);
}

void applyEnvMod(const ParameterChange& c) {
  c.store();
  c.settings().envModDepth = 4.0f * c.value - 2.0f;
}

void applyMidiTrig(const ParameterChange& c) {
  MidiInput& midi = c.engine.midi;
  c.store();
  if (c.value == 0.0f) {
    midi.midiTrigOn = false;
    midi.midiTriggerPending = false;
  } else {
    midi.midiTrigOn = true;
  }
}

// Off removes the whole MIDI shift, velocity part included; that part comes
// back with the next note if Midi Veloc is on.
void applyMidiTrack(const ParameterChange& c) {
  MidiInput& midi = c.engine.midi;
  c.store();
  if (c.value == 0.0f) {
    midi.midiTrackOn = false;
    midi.midiFreqOffset = 0.0f;
    midi.midiNoteOffset = 0.0f;
    midi.midiBendOffset = 0.0f;
  } else {
    midi.midiTrackOn = true;
  }
}

void applyMidiVeloc(const ParameterChange& c) {
  MidiInput& midi = c.engine.midi;
  c.store();
  if (c.value == 0.0f) {
    midi.midiVelocOn = false;
    midi.midiVelocOffset = 0.0f;
    midi.midiFreqOffset = midi.midiNoteOffset.load() + midi.midiBendOffset.load();
  } else {
    midi.midiVelocOn = true;
  }
}

using Handler = void (*)(const ParameterChange&);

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
  if (!isParameterIndex(index)) return;
  kHandlers[index](ParameterChange{engine, index, value, listener});
  // The audio thread's copy of the settings follows from its next sample.
  engine.settings.publishChanges();
}
