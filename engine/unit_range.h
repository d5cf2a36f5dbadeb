// Limiting a normalised value to 0..1. The two rules differ only for NaN (-0
// and every other value give the same result under both), and NaN reaches
// both of their callers from parameter values far out of range.
#pragma once

// NaN passes through: for values whose users have their own reading of NaN
// (frequencyAt takes it as the bottom of the table; the slew moves the
// smoothed resonance down a step at each sample toward a NaN target).
inline float limitUnitPassingNaN(float value) {
  if (value > 1.0f) return 1.0f;
  if (value < 0.0f) return 0.0f;
  return value;
}

// NaN becomes 0: for the filter position that the modulation leaves, which
// the resonance target, the trace and the frequency all read.
inline float limitUnitNaNToZero(float value) {
  if (value > 1.0f) return 1.0f;
  if (!(value >= 0.0f)) return 0.0f;
  return value;
}
