// Transient detector on the mono mix: a held peak that falls at window ends, a
// linearly decaying follower, the arming logic that turns a relative rise into a
// detection, and the smoothed EnvMod level. Audio thread only.
#pragma once

#include <bit>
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

  // The EnvMod level after one more sample with the given follower.
  static float envModLevelAfter(float level, float follower, const SampleSettings& settings);
  // Whether, with the peak held where it is, the arming step of process leaves
  // armLevel and armed as they are and detects nothing; it then does so at
  // every sample until the peak moves.
  bool armingSettled(const SampleSettings& settings) const;

 private:
  // How far the peak stands above a lower level, relative to the peak.
  float riseOver(float lowest) const { return peak == 0.0f ? 0.0f : (peak - lowest) / peak; }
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

  envModLevel = envModLevelAfter(envModLevel, follower, settings);

  // While armed, armLevel keeps the lowest peak; a peak that rises far enough
  // above it is a transient.
  const float lowest = armLevel;
  if (!armed) {
    armLevel = peak;
  } else if (lowest > peak) {
    armLevel = peak;
  }
  const float rise = riseOver(lowest);
  if (armed && rise > settings.selectivity) [[unlikely]] {
    detected = true;
    armed = false;
    follower = 0.0f;
  }
  // The peak fell at a window end: ready for the next transient.
  if (rise < 0.0f) armed = true;
}

inline float TransientDetector::envModLevelAfter(float level, float follower,
                                                 const SampleSettings& settings) {
  level += (follower * settings.envModDepth - level) * settings.envFollowCoeff;
  // An input near the float limit with a large EnvMod overflows the product; the
  // level would then stay infinite or NaN for good.
  if (!std::isfinite(level)) [[unlikely]]
    level = 0.0f;
  // Beyond this the level pins the filter at an end exactly as the limit does
  // (the position sum is limited to 0..1 and its other terms stay within
  // -0.8..1.8); inputs within +-1 with EnvMod in range never reach it. Far
  // beyond it, from an EnvMod far out of range or a huge input, the level
  // would take minutes to fall back at the follower's speed.
  if (level > kEnvModLevelLimit) level = kEnvModLevelLimit;
  if (level < -kEnvModLevelLimit) level = -kEnvModLevelLimit;
  return level;
}

inline bool TransientDetector::armingSettled(const SampleSettings& settings) const {
  // Disarmed, the step copies the peak into armLevel, and the rise over a
  // level equal to the peak is 0, which neither detects nor arms.
  if (!armed) return std::bit_cast<uint32_t>(armLevel) == std::bit_cast<uint32_t>(peak);
  // Armed at or below the peak, armLevel stays, and the rise over it is the
  // same at every sample.
  if (armLevel > peak) return false;
  return !(riseOver(armLevel) > settings.selectivity);
}
