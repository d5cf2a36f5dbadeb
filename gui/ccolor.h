// A colour of the GUI toolkit: red, green, blue and alpha, 0..255 each
// (alpha 255 is opaque).
#pragma once

#include <cstdint>

struct CColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;

  friend bool operator==(const CColor&, const CColor&) = default;
};

constexpr CColor kWhiteCColor{255, 255, 255, 255};
constexpr CColor kBlackCColor{0, 0, 0, 255};
