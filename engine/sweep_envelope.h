// The sweep: start and end positions chosen at each trigger (fixed, flipping or
// sample-and-hold) and the attack, hold and decay stages that move sweepPos.
#pragma once

#include <cstdint>

#include "engine/engine_settings.h"
#include "engine/relaxed.h"

struct SweepEnvelope {
  // Also written by the parameter model (Start=End on jumps the filter; End Freq
  // retargets a running sweep).
  Relaxed<float> sweepPos{0.5f};
  Relaxed<float> sweepEnd{0.9f};
  float sweepStart = 0.1f;
  float attackIncrement = 0.0f;
  float decayIncrement = 0.0f;
  int32_t sweepCount = 500000;
  int32_t sweepHoldEnd = 0;
  int32_t sweepDecayEnd = 22050;
  bool flipPhase = false;
  float holdGate = 0.0f;
  float filterPos = 0.5f;

  // The steps below run on the audio thread.
  // A trigger: latches the stage ends, toggles flipPhase, picks the start and
  // end positions (rnd is the sample-and-hold value, -2..2) and the per-sample
  // moves toward them.
  void start(const EngineSettings& settings, float rnd);
  // Once per sample after the trigger decision: attack and hold, decay, or
  // finished.
  void advanceStage(const EngineSettings& settings);
};
