// A small seeded generator (xoshiro256**, seeded with splitmix64) whose
// sequence is the same on every platform and standard library, so that a seed
// printed by a failing run reproduces it anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed) {
    for (uint64_t& word : state) word = splitMix(seed);
  }

  uint64_t next() {
    const uint64_t result = rotate(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotate(state[3], 45);
    return result;
  }

  // 0 <= result < count; count must be positive.
  uint64_t below(uint64_t count) { return next() % count; }
  // low <= result <= high.
  int32_t between(int32_t low, int32_t high) {
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(below(span)));
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  float uniform(float low, float high) {
    return low + static_cast<float>(unit()) * (high - low);
  }
  bool chance(double probability) { return unit() < probability; }

  template <typename T>
  const T& pick(std::span<const T> items) {
    return items[below(items.size())];
  }

 private:
  static uint64_t rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  uint64_t state[4];
};
