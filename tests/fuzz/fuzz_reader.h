// Reads a fuzz input as a stream of small decisions. Past the end every read
// gives zero, so any input, however short, decodes to a whole session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class FuzzReader {
 public:
  FuzzReader(const uint8_t* input, std::size_t inputSize) : bytes(input), length(inputSize) {}

  bool empty() const { return position >= length; }

  uint8_t byte() { return position < length ? bytes[position++] : 0; }
  uint16_t u16() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
  uint32_t u32() { return static_cast<uint32_t>(u16()) | (static_cast<uint32_t>(u16()) << 16); }
  uint64_t u64() { return static_cast<uint64_t>(u32()) | (static_cast<uint64_t>(u32()) << 32); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float rawFloat() {
    const uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double rawDouble() {
    const uint64_t bits = u64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // 0 <= result < count.
  uint32_t below(uint32_t count) { return count == 0 ? 0 : byte() % count; }

  template <typename T>
  T pick(std::span<const T> items) {
    return items[below(static_cast<uint32_t>(items.size()))];
  }

 private:
  const uint8_t* bytes;
  std::size_t length;
  std::size_t position = 0;
};
