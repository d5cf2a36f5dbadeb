// Step numbers of the switch parameters. A switch value is never clamped, so
// the product that is truncated can be NaN, infinite or far outside the
// switch; converting such a float straight to an integer type is undefined,
// hence the range test before the conversion.
#pragma once

#include <cstdint>

#include "engine/engine_settings.h"

// trunc(product) as a step number, or kNoStep when the truncation is not in
// 0..254 (NaN, infinities, huge values, -1 and below).
constexpr uint8_t switchStep(float product) {
  if (!(product > -1.0f && product < 255.0f)) return kNoStep;
  return static_cast<uint8_t>(static_cast<int>(product));
}

// The flip switches count downwards: 2 - trunc(2v), so 1.0 is "None" and 0.0
// "Sample&Hold". Any result outside 0..2 (v >= 1.5 or v <= -0.5) is kNoStep,
// rather than the wrapped byte the subtraction would otherwise leave.
constexpr uint8_t flipStep(float value) {
  const uint8_t halves = switchStep(2.0f * value);
  if (halves > 2) return kNoStep;
  return static_cast<uint8_t>(2 - halves);
}
