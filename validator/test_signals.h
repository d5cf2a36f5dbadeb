// The input signals audio checks feed: all within +-1 (or tiny), continuous
// across the blocks they are cut into, for any number of channels (odd and
// even channels alike in what makes the two of a stereo pair differ).
#pragma once

#include <array>
#include <cstdint>

#include "validator/random_source.h"

enum class InputKind {
  kNoise,
  kSilence,
  kImpulses,
  kSquare,
  kDc,
  kSubnormal,
  kBurstThenSilence,
  // Decaying noise bursts four times a second, alike in both channels: clear
  // transients that an effect with transient detection triggers on.
  kRepeatedBursts,
};

constexpr std::array<InputKind, 8> kAllInputKinds = {
    InputKind::kNoise,     InputKind::kSilence,          InputKind::kImpulses,
    InputKind::kSquare,    InputKind::kDc,               InputKind::kSubnormal,
    InputKind::kBurstThenSilence, InputKind::kRepeatedBursts,
};

const char* inputName(InputKind kind);

class InputGenerator {
 public:
  // totalFrames: the length of the whole signal (the burst ends after its
  // first quarter).
  InputGenerator(InputKind kind, double sampleRate, uint64_t seed, int64_t totalFrames);
  // The next frames of the channels.
  void fill(float* const* channels, int channelCount, int frames);

 private:
  float sample(int channelIndex);

  InputKind kind;
  double sampleRate;
  int64_t totalFrames;
  int64_t position = 0;
  float burstValue = 0.0f;
  RandomSource random;
};
