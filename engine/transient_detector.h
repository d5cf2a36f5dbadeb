// Transient detector on the mono mix: a held peak that falls at window ends, a
// linearly decaying follower, the arming logic that turns a relative rise into a
// detection, and the smoothed EnvMod level. Audio thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/editor_messages.h"
#include "engine/engine_host.h"
#include "engine/sample_settings.h"

// The largest magnitude of the EnvMod level (see process).
inline constexpr float kEnvModLevelLimit = 4.0f;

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

  // One detector step for the input sample; sends the trigger meters. Inline:
  // it runs at every sample inside the block loop.
  void process(float in, const SampleSettings& settings, EngineHost& host);
};

inline void TransientDetector::process(float in, const SampleSettings& settings,
                                       EngineHost& host) {
  const float x = std::fabs(in);

  if (x >= peak) {
    peak = x;
    follower = x;
    windowCount = 0;
    followerStep = 0.0f;
    newPeak = true;
  } else {
    // The meters hear of a rise once it has stopped rising.
    if (newPeak) [[unlikely]] {
      riseRatio = (peak - peakRef) / peak;
      newPeak = false;
      host.sendToEditor(kMeterSelectivity, riseRatio);
      host.sendToEditor(kMeterThreshold, follower);
    }
    // Unsigned, as the window length is a sample count.
    if (static_cast<uint32_t>(windowCount) >= static_cast<uint32_t>(settings.holdOffLength))
        [[unlikely]] {
      // The follower glides from the old peak to the new one over the next window.
      followerStep = (peak - windowMax) * settings.detectorDecayRate;
      peak = windowMax;
      peakRef = windowMax;
      windowCount = 0;
      windowMax = 0.0f;
      host.sendToEditor(kMeterThreshold, follower);
    } else {
      follower -= followerStep;
      windowCount += 1;
      if (x > windowMax) windowMax = x;
    }
  }

  envModLevel += (follower * settings.envModDepth - envModLevel) * settings.envFollowCoeff;
  // An input near the float limit with a large EnvMod overflows the product; the
  // level would then stay infinite or NaN for good.
  if (!std::isfinite(envModLevel)) [[unlikely]]
    envModLevel = 0.0f;
  // Beyond this the level pins the filter at an end exactly as the limit does
  // (the position sum is limited to 0..1 and its other terms stay within
  // -0.8..1.8); inputs within +-1 with EnvMod in range never reach it. Far
  // beyond it, from an EnvMod far out of range or a huge input, the level
  // would take minutes to fall back at the follower's speed.
  if (envModLevel > kEnvModLevelLimit) envModLevel = kEnvModLevelLimit;
  if (envModLevel < -kEnvModLevelLimit) envModLevel = -kEnvModLevelLimit;

  // While armed, armLevel keeps the lowest peak; a peak that rises far enough
  // above it is a transient.
  const float lowest = armLevel;
  if (!armed) {
    armLevel = peak;
  } else if (lowest > peak) {
    armLevel = peak;
  }
  const float rise = peak == 0.0f ? 0.0f : (peak - lowest) / peak;
  if (armed && rise > settings.selectivity) [[unlikely]] {
    detected = true;
    armed = false;
    follower = 0.0f;
  }
  // The peak fell at a window end: ready for the next transient.
  if (rise < 0.0f) armed = true;
}
