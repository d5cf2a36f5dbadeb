#include "engine/lfo.h"

#include <algorithm>
#include <cmath>

namespace {

// A restart from an output closer to zero than this starts at once; from
// further away it glides over the attack time.
constexpr float kRestartJump = 0.1f;

}  // namespace

void Lfo::testCrossing() {
  if ((lfoSin >= 0.0f && lfoPrevSin < 0.0f) || (lfoSin <= 0.0f && lfoPrevSin > 0.0f))
    lfoCrossed = true;
  lfoPrevSin = lfoSin;
}

void Lfo::restart(float lfoSyncFlip) {
  lfoOutFrom = lfoOut;
  if (std::fabs(lfoOut) > kRestartJump) lfoBlend = 0.0f;
  lfoSin = 0.0f;
  lfoCos = lfoRestartSign;
  lfoFade = 0.0f;
  // Phase 0 is not a crossing of its own.
  lfoPrevSin = 0.0f;
  if (lfoSyncFlip != 0.0f) lfoRestartSign = -lfoRestartSign.load();
  lfoSyncFlipWasOn = false;
}

void Lfo::advance(float lfoIncrement) {
  // The cosine update uses the new sine: this coupled form keeps the amplitude
  // near 1 without a trigonometric call.
  lfoSin = lfoSin + lfoIncrement * lfoCos;
  lfoCos = lfoCos - lfoIncrement * lfoSin;
}

void Lfo::updateOutput(const EngineSettings& settings) {
  const float attackStep = settings.attackStep;
  lfoBlend = std::min(1.0f, lfoBlend + attackStep);
  lfoOut = lfoOutFrom + (lfoSin - lfoOutFrom) * lfoBlend;

  lfoFade = std::min(1.0f, lfoFade + settings.lfoFadeStep);
  // With a sample-and-hold end point the LFO only spreads the random values.
  if (settings.startFlipMode == kFlipSampleHold || settings.endFlipMode == kFlipSampleHold)
    lfoFade = 0.0f;
  lfoFadeSmooth = lfoFadeSmooth + (lfoFade - lfoFadeSmooth) * settings.attackCurve;

  lfoMod = lfoFadeSmooth * settings.lfoDepth * lfoOut;
}
