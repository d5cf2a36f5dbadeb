#include "engine/filter_voice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTinyState = 1e-8f;

// The recursion is stable exactly while freqCoeff > 0, damping > 0 and
// freqCoeff^2 + 2 * freqCoeff * damping < 4. At low sample rates the table's top
// frequencies break the last condition; such a coefficient is brought back to
// a bound safely inside the region. Stable coefficients are never touched.
constexpr double kStableBound = 4.0;
constexpr double kGuardedBound = 3.96;
// Settings above the Filter Q range would make the damping negative; the
// guard gives them the resonance of the top of the range instead.
constexpr float kGuardDamping = 0.05f;

float limitUnit(float value) {
  if (value > 1.0f) return 1.0f;
  if (value < 0.0f) return 0.0f;
  return value;
}

void clearIfTiny(float& state) {
  if (!std::isfinite(state) || std::fabs(state) < kTinyState) state = 0.0f;
}

}  // namespace

void buildFreqTable(FreqTable& table) {
  const double ratio = std::exp(std::log(0.00390625) * 0.0078125);
  table[129] = 8000.0f;
  table[128] = 8000.0f;
  double v = 8000.0;
  for (int i = 127; i >= 0; --i) {
    v = v * ratio;
    table[i] = static_cast<float>(v);
  }
}

float frequencyAt(const FreqTable& table, float position) {
  int index = 0;
  float fraction = 0.0f;
  if (position > 1.0f) {
    index = 128;
  } else if (position >= 0.0f) {
    const float t = position * 128.0f;
    index = static_cast<int>(t);
    fraction = t - static_cast<float>(index);
  }
  // Below 0, and NaN, take the bottom of the table.
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

float qTarget(const EngineSettings& s, float holdGate, float filterPos) {
  switch (s.dynaQMode.load()) {
    case kDynaQDuringHold:
      return s.dynaQLow + s.dynaQSpan * holdGate;
    case kDynaQDuringDecay:
      return s.dynaQLow + s.dynaQSpan * (1.0f - holdGate);
    case kDynaQFollowFreq:
      if (s.sweepFlat != 0.0f) return s.filterQ;
      return limitUnit(((filterPos - s.sweepLow) * s.sweepScale) * s.dynaQSpan + s.dynaQLow);
    case kDynaQFollowFreqInverse:
      if (s.sweepFlat != 0.0f) return s.filterQ;
      return limitUnit((1.0f - (filterPos - s.sweepLow) * s.sweepScale) * s.dynaQSpan +
                       s.dynaQLow);
    default:
      // Off, and steps outside the switch.
      return s.filterQ;
  }
}

void FilterVoice::updateCoefficients(float frequency, float piOverSampleRate, float qCur,
                                     float lpHpCur, float bpLevelCur) {
  const float bandShare = std::min(1.0f, 2.0f - 2.0f * bpLevelCur);
  bandGain = std::min(1.0f, 2.0f * bpLevelCur);
  highGain = std::min(1.0f, 2.0f * lpHpCur) * bandShare;
  lowGain = std::min(1.0f, 2.0f - 2.0f * lpHpCur) * bandShare;

  damping = static_cast<float>(1.25 + static_cast<double>(qCur) * -1.2);
  freqCoeff = static_cast<float>(2.0 * std::sin(static_cast<double>(frequency * piOverSampleRate)));

  if (!(damping > 0.0f)) damping = kGuardDamping;
  const double f = freqCoeff;
  const double d = damping;
  if (!(f > 0.0) || f * f + 2.0 * f * d >= kStableBound)
    freqCoeff = static_cast<float>(std::sqrt(d * d + kGuardedBound) - d);
}

float FilterVoice::step(int c, float x, float filterVolCur) {
  low[c] = low[c] + freqCoeff * band[c];
  high[c] = x - low[c] - damping * band[c];
  band[c] = band[c] + freqCoeff * high[c];
  const float wet = band[c] * bandGain + high[c] * highGain + low[c] * lowGain;
  return wet * (2.0f * filterVolCur);
}

void FilterVoice::clearTinyStates() {
  for (int c = 0; c < 2; ++c) {
    clearIfTiny(band[c]);
    clearIfTiny(low[c]);
  }
}
