// Standard MIDI Files read with libsmf: the channel messages, placed on the
// sample grid by the file's own tempo map.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TimedMidiEvent {
  int64_t frame = 0;  // sample position from the start of the render
  std::array<unsigned char, 3> bytes{};
  int size = 0;  // 1..3
};

// Events in time order (file order among events at the same time). System
// messages, SysEx and meta events are left out. Throws ToolError.
std::vector<TimedMidiEvent> readMidiFile(const std::string& path, double sampleRate);
