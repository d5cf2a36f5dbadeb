// The sweep: start and end positions chosen at each trigger (fixed, flipping or
// sample-and-hold) and the attack, hold and decay stages that move sweepPos.
#pragma once

#include <cstdint>

#include "engine/relaxed.h"
#include "engine/sample_settings.h"

// The sweep count of a finished sweep, far past every stage end: the count at
// start-up, where the trace's silence notice ends a running sweep, and where
// the block end folds back a count that has run on for long.
inline constexpr int32_t kSweepFinished = 500000;

// The stage state only the audio thread touches, so that the block loop can
// work on a copy of it (see ModulationState).
struct SweepStage {
  float sweepStart = 0.1f;
  float attackIncrement = 0.0f;
  float decayIncrement = 0.0f;
  int32_t sweepCount = kSweepFinished;
  int32_t sweepHoldEnd = 0;
  int32_t sweepDecayEnd = 22050;
  bool flipPhase = false;
  float holdGate = 0.0f;
  float filterPos = 0.5f;
};

struct SweepEnvelope : SweepStage {
  // Also written by the parameter model, on whichever thread changes a
  // parameter (Start=End on jumps the filter; End Freq retargets a running
  // sweep: EngineControls). Aligned like the stage so that it cannot sit in its
  // tail padding, which the block loop's copy of the stage reads and writes.
  alignas(SweepStage) Relaxed<float> sweepPos{0.5f};
  Relaxed<float> sweepEnd{0.9f};

  // The steps below run on the audio thread, on the block loop's copy of the
  // stage (or this envelope's own); inline, as they run inside the block loop.
  // A trigger: latches the stage ends, toggles flipPhase, picks the start and
  // end positions (rnd is the sample-and-hold value, -2..2) and the per-sample
  // moves toward them.
  void start(SweepStage& stage, const SampleSettings& settings, float rnd);
  // Once per sample after the trigger decision: attack and hold, decay, or
  // finished. Returns the new sweepPos.
  float advanceStage(SweepStage& stage, const SampleSettings& settings);
  // Where a finished sweep rests.
  float restingPosition(const SampleSettings& settings) const;
};

namespace sweep_detail {

// A random position rnd * depth around the setting, shifted back inside 0..1 by
// as much as the full spread would stick out (the tests use the setting, so the
// shift is the same for every draw).
inline float sampleAndHold(float setting, float depth, float rnd) {
  float s = setting + rnd * depth;
  const float belowZero = setting - depth;
  if (belowZero < 0.0f) s -= belowZero;
  const float aboveOne = setting + depth - 1.0f;
  if (aboveOne > 0.0f) s -= aboveOne;
  return s;
}

// Moves by step toward target without passing it; the step's sign says which
// side the target lies on. A NaN position (a NaN setting) lands on the target.
inline float stepToward(float position, float step, float target) {
  const float next = position + step;
  if (step >= 0.0f) return next <= target ? next : target;
  return next >= target ? next : target;
}

// Step numbers outside the switch pick their position as "None" does.
inline bool endFollowsSetting(uint8_t endFlipMode) {
  return endFlipMode != kFlipAlternate && endFlipMode != kFlipSampleHold;
}

}  // namespace sweep_detail

inline void SweepEnvelope::start(SweepStage& stage, const SampleSettings& settings, float rnd) {
  using sweep_detail::sampleAndHold;
  stage.sweepCount = 0;
  stage.sweepHoldEnd = settings.holdEnd;
  stage.sweepDecayEnd = settings.decayEnd;

  const bool wasFlipped = stage.flipPhase;
  stage.flipPhase = !stage.flipPhase;

  const float startFreq = settings.startFreq;
  const float endFreq = settings.endFreq;
  const float depth = settings.lfoDepth;

  float startPos = startFreq;
  switch (settings.startFlipMode) {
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
  switch (settings.endFlipMode) {
    case kFlipAlternate:
      endPos = stage.flipPhase ? startFreq : endFreq;
      break;
    case kFlipSampleHold:
      endPos = sampleAndHold(endFreq, depth, rnd);
      break;
    default:
      break;
  }

  stage.sweepStart = startPos;
  sweepEnd = endPos;
  stage.attackIncrement = (startPos - sweepPos) * settings.attackStep;
  stage.decayIncrement = (endPos - startPos) * settings.decayStep;
}

inline float SweepEnvelope::advanceStage(SweepStage& stage, const SampleSettings& settings) {
  using sweep_detail::stepToward;
  float next;
  if (stage.sweepCount <= stage.sweepHoldEnd) {
    stage.holdGate = 1.0f;
    next = stepToward(sweepPos, stage.attackIncrement, stage.sweepStart);
  } else {
    stage.holdGate = 0.0f;
    if (stage.sweepCount >= stage.sweepDecayEnd) {
      next = restingPosition(settings);
    } else {
      next = stepToward(sweepPos, stage.decayIncrement, sweepEnd);
    }
  }
  sweepPos = next;
  return next;
}

inline float SweepEnvelope::restingPosition(const SampleSettings& settings) const {
  // With Start=End and a fixed end, the resting position follows End Freq live.
  if (settings.startIsEnd && sweep_detail::endFollowsSetting(settings.endFlipMode))
    return settings.endFreq;
  return sweepEnd;
}
