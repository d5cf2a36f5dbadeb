// The filter voice's coefficients against their formulas: frequency from the
// position, damping, blend gains, and the stability guard that leaves every
// stable coefficient alone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/filter_voice.h"

namespace {

// Sets up a fresh filter voice for one combination of settings, copies out the coefficients it
// computes and compares them with formulas restated here; no audio is run. Three tests use
// hand-picked settings and known results. Two more walk a grid of table frequencies and resonances
// through forEveryCoefficient(), which hands each result to a check. From 44100 Hz up that check
// demands bit equality with the unguarded formulas; at 22050 and 32000 Hz it demands stability,
// and equality wherever the plain value is already stable.
struct Coefficients {
  float freqCoeff, damping, lowGain, highGain, bandGain;
};

Coefficients coefficientsAt(float frequency, float sampleRate, float q, float lpHp = 0.0f,
                            float bpLevel = 0.0f) {
  FilterVoice voice;
  voice.updateCoefficients(frequency, 3.1415927f / sampleRate, q, lpHp, bpLevel);
  return {voice.freqCoeff, voice.damping, voice.lowGain, voice.highGain, voice.bandGain};
}

// 2 sin(pi f / rate): the product in single precision, the sine in double.
float unguardedFreqCoeff(float frequency, float sampleRate) {
  // pi / rate is formed first, in single precision, just as coefficientsAt() passes it to the
  // voice. Any other grouping could round differently and break the exact comparisons.
  const float phase = frequency * (3.1415927f / sampleRate);
  return static_cast<float>(2.0 * std::sin(static_cast<double>(phase)));
}

float unguardedDamping(float q) { return static_cast<float>(1.25 + static_cast<double>(q) * -1.2); }

FreqTable table() {
  FreqTable t{};
  buildFreqTable(t);
  return t;
}

// The table spans eight octaves, 31.25 Hz at position 0 to 8000 Hz at 1, so 0.5 lies four octaves
// up at 500 Hz. Positions outside 0 to 1 must give the same coefficient as the nearest end.
TEST(FilterVoice, FrequencyCoefficientAt44100) {
  const FreqTable t = table();
  const struct {
    float frequency;
    float expected;
  } cases[] = {
      {frequencyAt(t, 0.5f), 0.0712229f},  {frequencyAt(t, 1.0f), 1.0791016f},
      {frequencyAt(t, 1.5f), 1.0791016f},  {frequencyAt(t, 0.0f), 0.0044524f},
      {frequencyAt(t, -0.5f), 0.0044524f}, {1000.0f, 0.1423554f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(coefficientsAt(c.frequency, 44100.0f, 0.5f).freqCoeff, c.expected, 5e-7f)
        << c.frequency;
  EXPECT_EQ(frequencyAt(t, 0.5f), 500.0f);
  EXPECT_EQ(frequencyAt(t, 1.0f), 8000.0f);
  EXPECT_EQ(frequencyAt(t, 0.0f), 31.25f);
}

TEST(FilterVoice, DampingFromQ) {
  const struct {
    float q, damping;
  } cases[] = {{1.0f, 0.05f}, {0.0f, 1.25f}, {0.5f, 0.65f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(coefficientsAt(500.0f, 44100.0f, c.q).damping, c.damping) << c.q;
}

// Both controls are crossfades in which each side stays at full gain up to the middle. For lpHp
// 0.25 and bpLevel 0.75, low is 1 and high 0.5 before the band control halves both, giving 0.5 and
// 0.25 beside a full band gain.
TEST(FilterVoice, BlendGains) {
  const struct {
    float lpHp, bpLevel;
    float low, high, band;
  } cases[] = {
      {0.0f, 0.0f, 1.0f, 0.0f, 0.0f},  {0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
      {1.0f, 0.0f, 0.0f, 1.0f, 0.0f},  {0.0f, 0.5f, 1.0f, 0.0f, 1.0f},
      {0.0f, 1.0f, 0.0f, 0.0f, 1.0f},  {0.25f, 0.75f, 0.5f, 0.25f, 1.0f},
  };
  for (const auto& c : cases) {
    const Coefficients k = coefficientsAt(500.0f, 44100.0f, 0.5f, c.lpHp, c.bpLevel);
    EXPECT_FLOAT_EQ(k.lowGain, c.low) << c.lpHp << " " << c.bpLevel;
    EXPECT_FLOAT_EQ(k.highGain, c.high) << c.lpHp << " " << c.bpLevel;
    EXPECT_FLOAT_EQ(k.bandGain, c.band) << c.lpHp << " " << c.bpLevel;
  }
}

// Every frequency the table can give (entries and points between them) and a
// grid of resonance settings.
template <typename Check>
void forEveryCoefficient(float sampleRate, Check check) {
  const FreqTable t = table();
  // 1025 positions, eight to each 1/128 of the range. Dividing by 1024 is exact in float, so both
  // ends are hit precisely.
  for (int step = 0; step <= 128 * 8; ++step) {
    const float frequency = frequencyAt(t, static_cast<float>(step) / 1024.0f);
    for (int qStep = 0; qStep <= 20; ++qStep) {
      const float q = static_cast<float>(qStep) / 20.0f;
      check(frequency, q, coefficientsAt(frequency, sampleRate, q));
    }
  }
}

// Even the worst case at 44100 Hz is stable: f = 1.0791 and d = 1.25 give f * f + 2 * f * d of
// about 3.86, below the limit of 4.
TEST(FilterVoice, GuardLeavesStableCoefficientsUntouched) {
  for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f}) {
    forEveryCoefficient(rate, [rate](float frequency, float q, const Coefficients& k) {
      ASSERT_EQ(k.freqCoeff, unguardedFreqCoeff(frequency, rate)) << rate << " " << frequency;
      ASSERT_EQ(k.damping, unguardedDamping(q)) << rate << " " << q;
    });
  }
}

// At 22050 Hz the top frequency gives f of about 1.82, and with d = 1.25 the sum is near 7.8, far
// over 4. The lower bound on f rules out a guard that merely zeroes the coefficient.
TEST(FilterVoice, GuardKeepsLowRatesStable) {
  for (float rate : {22050.0f, 32000.0f}) {
    int guarded = 0;
    forEveryCoefficient(rate, [rate, &guarded](float frequency, float q, const Coefficients& k) {
      const double f = k.freqCoeff;
      const double d = k.damping;
      ASSERT_GT(f, 0.0);
      ASSERT_LT(f * f + 2.0 * f * d, 4.0) << rate << " " << frequency << " " << q;
      const float plain = unguardedFreqCoeff(frequency, rate);
      const double p = plain;
      if (p * p + 2.0 * p * d < 4.0)
        ASSERT_EQ(k.freqCoeff, plain) << rate << " " << frequency << " " << q;
      else
        ++guarded;
    });
    // The top of the table at low resonance is where the plain recursion fails.
    EXPECT_GT(guarded, 0) << rate;
  }
}

}  // namespace
