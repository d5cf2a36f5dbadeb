/*
 * Works out each sample from the kind of signal, the current frame position and, for the noisy
 * kinds, the seeded generator. fill() goes frame by frame and channel by channel through sample(),
 * and it alone moves the position on. Position and generator both last between calls, so for one
 * seed and channel count the signal does not depend on the block sizes.
 */
#include "validator/test_signals.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kImpulseSeconds = 0.05;
// Different pitches per channel so that the channels are not copies.
constexpr double kSquareHz[2] = {110.0, 173.0};
constexpr float kDcLevel[2] = {1.0f, -1.0f};
constexpr double kBurstSeconds = 0.25;
// The burst's level falls by e every 10 ms.
constexpr double kBurstDecaySeconds = 0.01;

}  // namespace

const char* inputName(InputKind kind) {
  switch (kind) {
    case InputKind::kNoise:
      return "noise";
    case InputKind::kSilence:
      return "silence";
    case InputKind::kImpulses:
      return "impulses";
    case InputKind::kSquare:
      return "full-scale square";
    case InputKind::kDc:
      return "DC";
    case InputKind::kSubnormal:
      return "subnormal values";
    case InputKind::kBurstThenSilence:
      return "noise burst then silence";
    case InputKind::kRepeatedBursts:
      return "repeated bursts";
  }
  return "?";
}

InputGenerator::InputGenerator(InputKind k, double rate, uint64_t seed, int64_t total)
    : kind(k), sampleRate(rate), totalFrames(total), random(seed) {}

void InputGenerator::fill(float* const* channels, int channelCount, int frames) {
  for (int i = 0; i < frames; ++i, ++position)
    for (int c = 0; c < channelCount; ++c) channels[c][i] = sample(c);
}

float InputGenerator::sample(int channelIndex) {
  const int channel = channelIndex % 2;
  switch (kind) {
    case InputKind::kNoise:
      return random.uniform(-1.0f, 1.0f);
    case InputKind::kSilence:
      return 0.0f;
    case InputKind::kImpulses: {
      // At 48000 Hz the period is 2400 frames: frame 0 gives +1 on even channels and -1 on odd
      // ones, and frame 2400 gives the reverse. Below 20 Hz the period is 0, which must be caught
      // before the modulo divides by it.
      const auto period = static_cast<int64_t>(sampleRate * kImpulseSeconds);
      if (period <= 0 || position % period != 0) return 0.0f;
      // Alternating signs; the right channel a little later in its cycle.
      return ((position / period) % 2 == 0) == (channel == 0) ? 1.0f : -1.0f;
    }
    case InputKind::kSquare: {
      const double phase = std::fmod(static_cast<double>(position) * kSquareHz[channel] / sampleRate, 1.0);
      return phase < 0.5 ? 1.0f : -1.0f;
    }
    case InputKind::kDc:
      return kDcLevel[channel];
    case InputKind::kSubnormal: {
      // Magnitudes across the whole subnormal range, both signs, some zeros.
      if (random.chance(0.1)) return 0.0f;
      const float magnitude = FLT_TRUE_MIN * static_cast<float>(1 + random.below(1u << 23));
      return random.chance(0.5) ? magnitude : -magnitude;
    }
    case InputKind::kBurstThenSilence:
      return position < totalFrames / 4 ? random.uniform(-1.0f, 1.0f) : 0.0f;
    // burstValue is redrawn at channel 0 alone, so the other channels rely on fill() asking for
    // channel 0 first in each frame.
    case InputKind::kRepeatedBursts: {
      // One noise value per frame, shared by the channels.
      if (channelIndex == 0) burstValue = random.uniform(-1.0f, 1.0f);
      // At 48000 Hz a burst starts every 12000 frames. Frame 12480 lies 480 frames, or 0.01 s,
      // into the second burst, so its noise is scaled by exp(-1), about 0.37.
      const auto period = static_cast<int64_t>(sampleRate * kBurstSeconds);
      const double age = period > 0 ? static_cast<double>(position % period) / sampleRate : 0.0;
      return burstValue * static_cast<float>(std::exp(-age / kBurstDecaySeconds)) * (channel == 0 ? 1.0f : 0.8f);
    }
  }
  return 0.0f;
}
