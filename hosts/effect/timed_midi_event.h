// A MIDI channel message on the render's sample grid, as commands hand it to
// an effect whatever its format.
#pragma once

#include <array>
#include <cstdint>

struct TimedMidiEvent {
  int64_t frame = 0;  // sample position from the start of the render
  std::array<unsigned char, 3> bytes{};
  int size = 0;  // 1..3
};
