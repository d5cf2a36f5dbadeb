// Step numbers of the switch parameters. A switch value is never clamped, so
// the product that is truncated can be NaN, infinite or far outside the
// switch; converting such a float straight to an integer type is undefined,
// hence the range test before the conversion.
#pragma once

#include <cstdint>

#include "engine/engine_settings.h"
#include "params/switch_positions.h"

// trunc(product) as a step number, or kNoStep when the truncation is not in
// 0..254 (NaN, infinities, huge values, -1 and below).
constexpr uint8_t switchStep(float product) {
  if (!(product > -1.0f && product < 255.0f)) return kNoStep;
  return static_cast<uint8_t>(static_cast<int>(product));
}

// The highest step of a switch, positions - 1: the factor that spreads the
// values 0..1 over its steps.
constexpr float highestStepOf(int32_t index) {
  return static_cast<float>(switchPositions(index) - 1);
}

// The step of a switch that counts upwards: trunc(highest step * value).
constexpr uint8_t switchStepOf(int32_t index, float value) {
  return switchStep(highestStepOf(index) * value);
}

// The flip switches count downwards: 2 - trunc(2v), so 1.0 is "None" and 0.0
// "Sample&Hold". Any result outside 0..2 (v >= 1.5 or v <= -0.5) is kNoStep,
// rather than the wrapped byte the subtraction would otherwise leave.
constexpr uint8_t flipStep(float value) {
  static_assert(switchPositions(kStartFlip) == switchPositions(kEndFlip));
  constexpr uint8_t kHighest = static_cast<uint8_t>(switchPositions(kStartFlip) - 1);
  const uint8_t steps = switchStep(highestStepOf(kStartFlip) * value);
  if (steps > kHighest) return kNoStep;
  return static_cast<uint8_t>(kHighest - steps);
}
