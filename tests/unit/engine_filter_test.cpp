// The filter voice: the frequency table, the coefficients against their
// formulas (frequency from the position, damping, blend gains, and the
// stability guard that leaves every stable coefficient alone), and the gain of
// the low-, band- and high-pass outputs against the theory of the recursion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "engine/filter_voice.h"
#include "params/parameter_ids.h"
#include "tests/unit/engine_rig.h"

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

// The coefficients of one sample as the block loop computes them: blend,
// damping, then the frequency coefficient, which reads the damping.
Coefficients coefficientsAt(float frequency, float sampleRate, float q, float lpHp = 0.0f,
                            float bpLevel = 0.0f) {
  FilterVoice voice;
  voice.setBlend(lpHp, bpLevel);
  voice.setDamping(q);
  voice.takeSineArgument(frequency * (3.1415927f / sampleRate));
  const float freqCoeff = voice.stableSineCoefficient();
  return {freqCoeff, voice.damping, voice.lowGain, voice.highGain, voice.bandGain};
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

TEST(FreqTable, TheEngineBuildsEightOctaves) {
  EngineRig rig;
  const FreqTable& table = EngineProbe::freqTable(rig.engine);
  EXPECT_EQ(table[0], 31.25f);
  EXPECT_EQ(table[16], 62.5f);
  EXPECT_EQ(table[64], 500.0f);
  EXPECT_EQ(table[80], 1000.0f);
  EXPECT_EQ(table[112], 4000.0f);
  EXPECT_NEAR(table[127], 7660.826f, 0.001f);
  EXPECT_EQ(table[128], 8000.0f);
  EXPECT_EQ(table[129], 8000.0f);
  for (int i = 0; i < 128; ++i) EXPECT_LT(table[i], table[i + 1]) << i;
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

// ---- Gain of the three outputs ------------------------------------------------

// The filter step (StereoFilterState::step), with F = freqCoeff and D = damping:
//   low[n]  = low[n-1] + F band[n-1]
//   high[n] = x[n] - low[n] - D band[n-1]
//   band[n] = band[n-1] + F high[n]
// With u = 1 - z^-1 and d(z) = u^2 + F^2 z^-1 + D F z^-1 u, its outputs are
//   low/x = F^2 z^-1 / d,   band/x = F u / d,   high/x = u^2 / d.
// At DC (u = 0) the low-pass passes at unity and the other two block. At the
// cut-off w, where F = 2 sin(w/2), u = jF e^(-jw/2): u^2 + F^2 z^-1 vanishes,
// d = jDF^2 e^(-j3w/2), and each of the three outputs has the gain 1/D exactly,
// at every frequency (the analogue filter's Q).
enum class Output { kLow, kBand, kHigh };

double dcGain(Output output) { return output == Output::kLow ? 1.0 : 0.0; }

// The amplitude of the component at omega (the mean at 0) of samples that
// span a whole number of its periods.
double amplitudeAt(const std::vector<float>& samples, std::size_t first, double omega) {
  std::complex<double> sum = 0.0;
  for (std::size_t n = first; n < samples.size(); ++n)
    sum += static_cast<double>(samples[n]) * std::polar(1.0, -omega * static_cast<double>(n));
  const double count = static_cast<double>(samples.size() - first);
  return omega == 0.0 ? std::abs(sum) / count : 2.0 * std::abs(sum) / count;
}

struct GainCase {
  Output output;
  float position;  // the filter's normalised position, held still
  float q;
  bool atCutOff;  // a sine at the filter's frequency, or else DC
};

// Filter volume 0.5 (unity) and the mix fully wet: a sine or DC through the
// block loop, its amplitude once settled against the input's.
TEST(FilterGain, OneOverDampingAtTheCutOffAndUnityOrZeroAtDc) {
  constexpr float kRate = 44100.0f;
  constexpr float kAmplitude = 0.25f;
  // 441 samples hold a whole number of periods of 500, 1000 and 8000 Hz.
  constexpr std::size_t kSettle = 44100;
  constexpr std::size_t kMeasured = 441 * 20;
  const struct {
    Output output;
    const char* name;
    float lpHp;
    float bpLevel;
  } outputs[] = {
      {Output::kLow, "low-pass", 0.0f, 0.0f},
      {Output::kBand, "band-pass", 0.0f, 1.0f},
      {Output::kHigh, "high-pass", 1.0f, 0.0f},
  };
  std::vector<GainCase> cases;
  for (const auto& o : outputs) {
    // Positions at 500, 1000 and 8000 Hz, table entries that are exact.
    for (float position : {0.5f, 0.625f, 1.0f}) {
      for (float q : {0.0f, 0.5f, 0.9f}) cases.push_back({o.output, position, q, true});
    }
    cases.push_back({o.output, 0.5f, 0.5f, false});
  }
  for (const GainCase& c : cases) {
    const auto& o = outputs[static_cast<int>(c.output)];
    EngineRig rig(kRate);
    // Held at one position: no sweep, LFO, envelope follower or Dyna-Q.
    rig.set(kStartFreq, c.position);
    rig.set(kEndFreq, c.position);
    rig.set(kLfoAmount, 0.0f);
    rig.set(kEnvMod, 0.5f);
    rig.set(kDynaQ, 0.0f);
    rig.set(kFilterQ, c.q);
    rig.set(kLpHp, o.lpHp);
    rig.set(kBpLevel, o.bpLevel);
    rig.set(kFilterVol, 0.5f);
    rig.set(kDryWet, 1.0f);
    rig.set(kClip, 0.0f);
    const float cutOff = frequencyAt(EngineProbe::freqTable(rig.engine), c.position);
    const double omega = c.atCutOff ? 2.0 * std::numbers::pi * cutOff / kRate : 0.0;
    std::vector<float> left(kSettle + kMeasured, kAmplitude);
    if (c.atCutOff) {
      for (std::size_t n = 0; n < left.size(); ++n)
        left[n] = kAmplitude * static_cast<float>(std::sin(omega * static_cast<double>(n)));
    }
    std::vector<float> right = left;
    const std::vector<float> input = left;
    rig.processBlock(left, right);

    const double damping = coefficientsAt(cutOff, kRate, c.q).damping;
    const double expected = c.atCutOff ? 1.0 / damping : dcGain(c.output);
    const double gain = amplitudeAt(left, kSettle, omega) / amplitudeAt(input, kSettle, omega);
    EXPECT_NEAR(gain, expected, 1e-5 * std::max(1.0, expected))
        << o.name << (c.atCutOff ? " at the cut-off " : " at DC, cut-off ") << cutOff
        << " Hz, Q " << c.q;
    EXPECT_EQ(amplitudeAt(right, kSettle, omega), amplitudeAt(left, kSettle, omega)) << o.name;
  }
}

}  // namespace
