// The plug-in tier without a format: an output that records what goes up, a
// host-time source with a fixed record, and rendering helpers.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "plugin/plugin_core.h"

struct RecordingOutput final : PluginOutput {
  void parameterChangedByEffect(int32_t index, float value) override {
    hostChanges.emplace_back(index, value);
  }
  void editorMessage(int32_t index, float value) override { editor.emplace_back(index, value); }

  std::size_t count() const { return hostChanges.size() + editor.size(); }

  std::vector<std::pair<int32_t, float>> hostChanges;
  std::vector<std::pair<int32_t, float>> editor;
};

struct FixedTime final : HostTimeSource {
  bool hostTime(PluginTime& time) override {
    ++asked;
    if (!present) return false;
    time = record;
    return true;
  }

  bool present = true;
  PluginTime record;
  int32_t asked = 0;
};

// A tier on its own output, at 44100 Hz as a host resumes it.
struct TierRig {
  TierRig() { core.setSampleRate(44100.0f); }

  RecordingOutput output;
  PluginCore core{output};
};

// Bursts of noise on a quiet floor every 1024 samples: transients that
// trigger sweeps.
inline std::vector<float> noiseBursts(std::size_t frames) {
  std::vector<float> input(frames, 0.0f);
  uint32_t seed = 7;
  for (std::size_t i = 0; i < frames; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    input[i] = (i % 1024 < 200) ? 0.8f * noise : 0.05f * noise;
  }
  return input;
}

// Both channels of one block, the input copied into them and processed in place.
struct StereoBlock {
  explicit StereoBlock(const std::vector<float>& input, std::size_t from, std::size_t count)
      : left(input.begin() + from, input.begin() + from + count), right(left) {}

  PluginBlock block(HostTimeSource* time = nullptr) {
    channels[0] = left.data();
    channels[1] = right.data();
    PluginBlock b;
    b.inputs = channels;
    b.outputs = channels;
    b.frames = static_cast<int32_t>(left.size());
    b.time = time;
    return b;
  }

  std::vector<float> left;
  std::vector<float> right;
  float* channels[2] = {};
};

inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}
