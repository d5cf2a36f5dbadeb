// The benchmarks' input: one second of bursts of decaying noise at 44100 Hz, a
// transient every quarter second, so that the detector fires and sweeps run,
// finish and rest as they do on a drum loop.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TransientInput {
  static constexpr std::size_t kFrames = 44100;
  std::vector<float> left, right;

  TransientInput() : left(kFrames), right(kFrames) {
    uint32_t seed = 12345;
    for (std::size_t i = 0; i < kFrames; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
      const float envelope = std::exp(-static_cast<float>(i % 11025) / 1500.0f);
      left[i] = 0.7f * noise * envelope;
      right[i] = 0.6f * noise * envelope;
    }
  }

  static const TransientInput& get() {
    static const TransientInput input;
    return input;
  }
};
