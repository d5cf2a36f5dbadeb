// Preset files assembled byte by byte in the tests, big-endian as the format
// is, so that what the tool reads was not made by the tool's own writer.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

class PresetBytes {
 public:
  PresetBytes& tag(const char (&four)[5]) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(four[i]));
    return *this;
  }
  PresetBytes& int32(int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<uint8_t>(word >> shift));
    return *this;
  }
  PresetBytes& float32(float value) { return int32(std::bit_cast<int32_t>(value)); }
  // A 28-byte name field.
  PresetBytes& name(const std::string& text) {
    data.insert(data.end(), text.begin(), text.end());
    data.insert(data.end(), 28 - text.size(), 0);
    return *this;
  }
  PresetBytes& zeros(std::size_t count) {
    data.insert(data.end(), count, 0);
    return *this;
  }
  PresetBytes& bytes(const std::vector<uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
  }

  std::vector<uint8_t> data;
};

// A program of parameter values for the effect 'pgFx' version 3: 64 bytes,
// so its size field is 56.
inline std::vector<uint8_t> handMadeProgram(const std::string& name, float left, float right,
                                            const char (&effect)[5] = "pgFx") {
  return PresetBytes()
      .tag("CcnK").int32(56).tag("FxCk").int32(1).tag(effect).int32(3).int32(2).name(name)
      .float32(left).float32(right)
      .data;
}

// A version-2 bank of three such programs with program 1 current: a 156-byte
// header and three 64-byte records, so its size field is 340.
inline std::vector<uint8_t> handMadeBank() {
  return PresetBytes()
      .tag("CcnK").int32(340).tag("FxBk").int32(2).tag("pgFx").int32(3).int32(3)
      .int32(1).zeros(124)
      .bytes(handMadeProgram("Alpha", 0.5f, 0.125f))
      .bytes(handMadeProgram("Beta", 0.75f, 0.25f))
      .bytes(handMadeProgram("Gamma", 0.0f, 1.0f))
      .data;
}
