// The sine LFO: a coupled quadrature oscillator with restart blending, fade-in
// after each trigger and zero-crossing detection.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/relaxed.h"
#include "engine/sample_settings.h"

// The oscillator and its output stages. Only the audio thread touches these
// fields, so the block loop works on a copy of them (see ModulationState). The steps
// are inline: they run at every sample.
struct LfoOscillator {
  float lfoSin = 0.0f;
  float lfoCos = 1.0f;
  float lfoPrevSin = -1.0f;
  bool lfoCrossed = false;
  float lfoOut = 0.0f;
  float lfoOutFrom = 0.0f;
  float lfoBlend = 1.0f;
  float lfoFade = 0.0f;
  float lfoFadeSmooth = 0.0f;
  float lfoMod = 0.0f;

  // Start of every sample: a zero crossing in either direction since the last
  // test sets lfoCrossed.
  void testCrossing() {
    if (crossesZero(lfoSin, lfoPrevSin)) lfoCrossed = true;
    lfoPrevSin = lfoSin;
  }
  static bool crossesZero(float sin, float prevSin) {
    return (sin >= 0.0f && prevSin < 0.0f) || (sin <= 0.0f && prevSin > 0.0f);
  }

  // One step of the coupled oscillator, after the envelope stage. The cosine
  // update uses the new sine: this coupled form keeps the amplitude near 1
  // without a trigonometric call.
  void advance(float lfoIncrement) { advance(lfoSin, lfoCos, lfoIncrement); }
  static void advance(float& sin, float& cos, float lfoIncrement) {
    sin = sin + lfoIncrement * cos;
    cos = cos - lfoIncrement * sin;
  }

  // After the advance: restart blend, fade-in and the position term lfoMod.
  void updateOutput(const SampleSettings& settings) {
    lfoBlend = blendAfter(lfoBlend, settings);
    lfoOut = outputOf(lfoSin, lfoOutFrom, lfoBlend);
    lfoFade = fadeAfter(lfoFade, settings);
    lfoFadeSmooth = smoothedFade(lfoFadeSmooth, lfoFade, settings);
    lfoMod = modulationOf(lfoFadeSmooth, lfoOut, settings);
  }

  // The parts of updateOutput, each a function of the previous sample's value
  // and the settings: with constant settings, a part that one step leaves as
  // it is stays so, which the block loop's quiet stretches rely on.
  static float blendAfter(float blend, const SampleSettings& settings) {
    return std::min(1.0f, blend + settings.attackStep);
  }
  static float outputOf(float sin, float outFrom, float blend) {
    return outFrom + (sin - outFrom) * blend;
  }
  static float fadeAfter(float fade, const SampleSettings& settings) {
    // With a sample-and-hold end point the LFO only spreads the random values.
    if (settings.startFlipMode == kFlipSampleHold || settings.endFlipMode == kFlipSampleHold)
      return 0.0f;
    return std::min(1.0f, fade + settings.lfoFadeStep);
  }
  static float smoothedFade(float smooth, float fade, const SampleSettings& settings) {
    return smooth + (fade - smooth) * settings.attackCurve;
  }
  static float modulationOf(float smooth, float out, const SampleSettings& settings) {
    return smooth * settings.lfoDepth * out;
  }
};

struct Lfo : LfoOscillator {
  // Also written by the LFO Sync Flip parameter. Aligned like the oscillator
  // so that it cannot sit in its tail padding, which the block loop's copy of
  // the oscillator reads and writes.
  alignas(LfoOscillator) Relaxed<float> lfoRestartSign{1.0f};
  Relaxed<bool> lfoSyncFlipWasOn{false};

  // Audio thread. Brings the oscillator (the block loop's copy of this LFO's,
  // or this one) back to phase 0 with lfoRestartSign, gliding from the present
  // output when that is far from zero; a non-zero lfoSyncFlip reverses the
  // next start sign.
  void restart(LfoOscillator& oscillator, float lfoSyncFlip);

  // Any thread that changes a parameter: LFO Sync Flip set on or off. Each
  // setting on reverses the sign of the next restart. Switching off before a
  // restart has used the reversal leaves the sign alone, so on-off without a
  // restart in between changes nothing.
  void syncFlipSet(bool on) {
    if (on || !lfoSyncFlipWasOn.load()) lfoRestartSign = -lfoRestartSign.load();
    lfoSyncFlipWasOn = on;
  }
};

inline void Lfo::restart(LfoOscillator& oscillator, float lfoSyncFlip) {
  // A restart from an output closer to zero than this starts at once; from
  // further away it glides over the attack time.
  constexpr float kRestartJump = 0.1f;
  oscillator.lfoOutFrom = oscillator.lfoOut;
  if (std::fabs(oscillator.lfoOut) > kRestartJump) oscillator.lfoBlend = 0.0f;
  oscillator.lfoSin = 0.0f;
  oscillator.lfoCos = lfoRestartSign;
  oscillator.lfoFade = 0.0f;
  // Phase 0 is not a crossing of its own.
  oscillator.lfoPrevSin = 0.0f;
  if (lfoSyncFlip != 0.0f) lfoRestartSign = -lfoRestartSign.load();
  lfoSyncFlipWasOn = false;
}
