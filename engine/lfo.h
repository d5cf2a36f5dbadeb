// The sine LFO: a coupled quadrature oscillator with restart blending, fade-in
// after each trigger and zero-crossing detection.
#pragma once

#include "engine/engine_settings.h"
#include "engine/relaxed.h"

struct Lfo {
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
  // Also written by the LFO Sync Flip parameter.
  Relaxed<float> lfoRestartSign{1.0f};
  Relaxed<bool> lfoSyncFlipWasOn{false};

  // The steps below run on the audio thread.
  // Start of every sample: a zero crossing in either direction since the last
  // test sets lfoCrossed.
  void testCrossing();
  // Back to phase 0 with lfoRestartSign, gliding from the present output when
  // that is far from zero; a non-zero lfoSyncFlip reverses the next start sign.
  void restart(float lfoSyncFlip);
  // One step of the coupled oscillator, after the envelope stage.
  void advance(float lfoIncrement);
  // After the advance: restart blend, fade-in and the position term lfoMod.
  void updateOutput(const EngineSettings& settings);
};
