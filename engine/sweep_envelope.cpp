#include "engine/sweep_envelope.h"

namespace {

// A random position rnd * depth around the setting, shifted back inside 0..1 by
// as much as the full spread would stick out (the tests use the setting, so the
// shift is the same for every draw).
float sampleAndHold(float setting, float depth, float rnd) {
  float s = setting + rnd * depth;
  const float belowZero = setting - depth;
  if (belowZero < 0.0f) s -= belowZero;
  const float aboveOne = setting + depth - 1.0f;
  if (aboveOne > 0.0f) s -= aboveOne;
  return s;
}

// Moves by step toward target without passing it; the step's sign says which
// side the target lies on. A NaN position (a NaN setting) lands on the target.
float stepToward(float position, float step, float target) {
  const float next = position + step;
  if (step >= 0.0f) return next <= target ? next : target;
  return next >= target ? next : target;
}

// Step numbers outside the switch pick their position as "None" does.
bool endFollowsSetting(uint8_t endFlipMode) {
  return endFlipMode != kFlipAlternate && endFlipMode != kFlipSampleHold;
}

}  // namespace

void SweepEnvelope::start(const EngineSettings& settings, float rnd) {
  sweepCount = 0;
  sweepHoldEnd = settings.holdEnd;
  sweepDecayEnd = settings.decayEnd;

  const bool wasFlipped = flipPhase;
  flipPhase = !flipPhase;

  const float startFreq = settings.startFreq;
  const float endFreq = settings.endFreq;
  const float depth = settings.lfoDepth;

  float startPos = startFreq;
  switch (settings.startFlipMode.load()) {
    case kFlipAlternate:
      startPos = wasFlipped ? startFreq : endFreq;
      break;
    case kFlipSampleHold:
      startPos = sampleAndHold(startFreq, depth, rnd);
      break;
    default:
      break;
  }

  float endPos = endFreq;
  switch (settings.endFlipMode.load()) {
    case kFlipAlternate:
      endPos = flipPhase ? startFreq : endFreq;
      break;
    case kFlipSampleHold:
      endPos = sampleAndHold(endFreq, depth, rnd);
      break;
    default:
      break;
  }

  sweepStart = startPos;
  sweepEnd = endPos;
  attackIncrement = (startPos - sweepPos) * settings.attackStep;
  decayIncrement = (endPos - startPos) * settings.decayStep;
}

void SweepEnvelope::advanceStage(const EngineSettings& settings) {
  if (sweepCount <= sweepHoldEnd) {
    holdGate = 1.0f;
    sweepPos = stepToward(sweepPos, attackIncrement, sweepStart);
    return;
  }
  holdGate = 0.0f;
  if (sweepCount >= sweepDecayEnd) {
    // With Start=End and a fixed end, the resting position follows End Freq live.
    if (settings.startIsEnd && endFollowsSetting(settings.endFlipMode))
      sweepPos = settings.endFreq.load();
    else
      sweepPos = sweepEnd.load();
  } else {
    sweepPos = stepToward(sweepPos, decayIncrement, sweepEnd);
  }
}
