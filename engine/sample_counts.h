// Lengths in samples (envelope times, the trace interval, the detector window)
// become whole counts by truncation. A length that is NaN or huge has no int32
// value, and that conversion would be undefined, so such lengths saturate (NaN
// counts as no length at all).
#pragma once

#include <cstdint>
#include <limits>

template <typename Length>
constexpr int32_t sampleCountOf(Length length) {
  // -2^31 and 2^31 are exact in float and double; every value in between
  // truncates into range.
  if (length >= Length(-2147483648.0) && length < Length(2147483648.0))
    return static_cast<int32_t>(length);
  if (length > Length(0)) return std::numeric_limits<int32_t>::max();
  if (length < Length(0)) return std::numeric_limits<int32_t>::min();
  return 0;
}
