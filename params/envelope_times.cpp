#include "params/envelope_times.h"

#include "engine/engine_settings.h"
#include "params/parameter_application.h"
#include "params/parameter_ids.h"
#include "engine/sample_counts.h"

namespace {

// The attack time in seconds is a quarter of the normalised attack value.
constexpr float kAttackSeconds = 0.25f;
// Brings the attack curve from 1.0 at no attack to 0.001 at the longest attack.
constexpr float kAttackCurveSlope = 3.996f;

void recomputeAttack(EngineSettings& s, float attackTime) {
  const float length = attackTime * s.currentSampleRate.load();
  s.attackLength = length;
  s.attackEnd = sampleCountOf(length);
  s.attackStep = 1.0f / (length + 1.0f);
  s.attackCurve = 1.0f - kAttackCurveSlope * attackTime;
}

void recomputeHold(EngineSettings& s, float hold) {
  const float length = hold * s.currentSampleRate.load();
  s.holdLength = length;
  s.holdEnd = sampleCountOf(length);
}

void recomputeDecay(EngineSettings& s, float decay) {
  const float length = decay * s.currentSampleRate.load();
  s.decayLength = length;
  s.decayEnd = sampleCountOf(length);
}

// A decay that ends no later than the hold moves to the end in one sample.
void recomputeDecayStep(EngineSettings& s) {
  const float denominator = s.decayLength.load() - s.holdLength.load() + 1.0f;
  s.decayStep = denominator >= 1.0f ? 1.0f / denominator : 1.0f;
}

// Moves the attack down to a hold or decay time set below it.
void pullAttackDownTo(EngineSettings& s, float time, LinkedParameterListener& listener) {
  if (!(s.attackTime.load() > time)) return;
  s.attackTime = time;
  const float attack = 4.0f * time;  // the normalised value of that attack time
  s.attack = attack;
  listener.linkedParameterChanged(kAttack, attack);
  recomputeAttack(s, time);
}

}  // namespace

void applyAttack(EngineSettings& s, float value, LinkedParameterListener& listener) {
  s.attack = value;
  const float attackTime = kAttackSeconds * value;
  s.attackTime = attackTime;
  if (attackTime > s.decay.load()) {
    s.decay = attackTime;
    listener.linkedParameterChanged(kDecay, attackTime);
    recomputeDecay(s, attackTime);
  }
  if (attackTime > s.hold.load()) {
    s.hold = attackTime;
    listener.linkedParameterChanged(kHold, attackTime);
  }
  recomputeHold(s, s.hold);
  recomputeAttack(s, attackTime);
  recomputeDecayStep(s);
}

void applyHold(EngineSettings& s, float value, LinkedParameterListener& listener) {
  s.hold = value;
  pullAttackDownTo(s, value, listener);
  if (value > s.decay.load()) {
    s.decay = value;
    listener.linkedParameterChanged(kDecay, value);
    recomputeDecay(s, value);
  }
  recomputeHold(s, value);
  recomputeDecayStep(s);
}

void applyDecay(EngineSettings& s, float value, LinkedParameterListener& listener) {
  s.decay = value;
  pullAttackDownTo(s, value, listener);
  if (s.hold.load() > value) {
    s.hold = value;
    listener.linkedParameterChanged(kHold, value);
  }
  recomputeHold(s, s.hold);
  recomputeDecay(s, value);
  recomputeDecayStep(s);
}
