// The floor of the audio path: per frame what no swept filter can leave out
// while its cut-off moves. A position that moves at every frame (a half-second
// sweep over the whole range, over and over), its frequency from the engine's
// own table, one double-precision sine of it for the coefficient, and the
// state-variable recursion on both channels.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/filter_voice.h"

class FrameFloor {
 public:
  explicit FrameFloor(float sampleRate)
      : piOverSampleRate(3.1415927f / sampleRate), positionStep(2.0f / sampleRate) {
    buildFreqTable(table);
  }

  void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
               int32_t frames) {
    const float* in[2] = {inLeft, inRight};
    float* out[2] = {outLeft, outRight};
    for (int32_t i = 0; i < frames; ++i) {
      position += positionStep;
      if (position > 1.0f) position -= 1.0f;
      const float argument = frequencyAt(table, position) * piOverSampleRate;
      const float coeff = static_cast<float>(2.0 * std::sin(static_cast<double>(argument)));
      for (int c = 0; c < 2; ++c) {
        low[c] = low[c] + coeff * band[c];
        const float high = in[c][i] - low[c] - kDamping * band[c];
        band[c] = band[c] + coeff * high;
        out[c][i] = low[c];
      }
    }
  }

 private:
  static constexpr float kDamping = 0.65f;
  FreqTable table{};
  float piOverSampleRate;
  float positionStep;
  float position = 0.0f;
  float low[2] = {0.0f, 0.0f};
  float band[2] = {0.0f, 0.0f};
};
