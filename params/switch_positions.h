// How many positions each switch parameter has: the editor's switch shows that
// many, a value is divided into that many steps, and the value texts and the
// tables that a step selects a row of have one row per position. A switch with
// N positions sends the values 0, 1/(N-1) .. 1.
#pragma once

#include <array>
#include <cstdint>

#include "params/parameter_ids.h"

inline constexpr std::array<int32_t, kNumParams> kSwitchPositions = [] {
  std::array<int32_t, kNumParams> positions{};
  positions[kStartFlip] = 3;
  positions[kEndFlip] = 3;
  positions[kDynaQ] = 5;
  positions[kTrigSync] = 6;
  positions[kLfoFreqSource] = 6;
  positions[kLfoSync] = 3;
  return positions;
}();

// 0 for every other index, inside 0..29 or not.
constexpr int32_t switchPositions(int32_t index) {
  return index >= 0 && index < kNumParams ? kSwitchPositions[index] : 0;
}
