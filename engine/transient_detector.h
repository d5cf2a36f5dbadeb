// Transient detector on the mono mix: a held peak that falls at window ends, a
// linearly decaying follower, the arming logic that turns a relative rise into a
// detection, and the smoothed EnvMod level. Audio thread only.
#pragma once

#include <cstdint>

#include "engine/engine_settings.h"

class EngineHost;

struct TransientDetector {
  float peak = 0.0f;
  int32_t windowCount = 0;
  float windowMax = 0.0f;
  float peakRef = 0.0f;
  float follower = 0.0f;
  float followerStep = 0.0f;
  bool newPeak = false;
  float riseRatio = 0.0f;
  float armLevel = 1.0f;
  bool armed = true;
  bool detected = false;
  float envModLevel = 0.0f;

  // One detector step for the input sample; sends the trigger meters.
  void process(float in, const EngineSettings& settings, EngineHost& host);
};
