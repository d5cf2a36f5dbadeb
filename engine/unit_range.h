// Limiting a normalised value to 0..1. NaN passes through; the callers that
// index with the result (frequencyAt) treat NaN themselves.
#pragma once

inline float limitUnit(float value) {
  if (value > 1.0f) return 1.0f;
  if (value < 0.0f) return 0.0f;
  return value;
}
