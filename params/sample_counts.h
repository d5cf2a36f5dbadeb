// Envelope lengths become whole sample counts by truncation. A time that is
// NaN or huge gives a length no int32 can hold, and that conversion would be
// undefined, so such lengths saturate (NaN counts as no length at all).
#pragma once

#include <cstdint>
#include <limits>

constexpr int32_t sampleCountOf(float length) {
  // -2^31 and 2^31 are exact floats; every float in between truncates into range.
  if (length >= -2147483648.0f && length < 2147483648.0f) return static_cast<int32_t>(length);
  if (length > 0.0f) return std::numeric_limits<int32_t>::max();
  if (length < 0.0f) return std::numeric_limits<int32_t>::min();
  return 0;
}
