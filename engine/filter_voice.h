// The swept state-variable filter (two integrators per channel): position to
// frequency through the table, per-sample coefficients shared by both channels,
// and the channel step with the LP/HP/BP blend and filter volume. The
// per-sample parts are inline: they run inside the block loop.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/sample_settings.h"
#include "engine/unit_range.h"

// Both channels of one sample, the left in lane 0 and the right in lane 1 (the
// other lanes hold zeros). Arithmetic on it is the scalar single-precision
// arithmetic on each lane, with no contraction (-ffp-contract=off), so a lane's
// result is bit for bit what the scalar steps would give for its channel.
typedef float StereoSample __attribute__((vector_size(16)));
typedef int32_t StereoMask __attribute__((vector_size(16)));

inline StereoSample splat(float value) { return StereoSample{value, value, value, value}; }

inline StereoSample magnitude(StereoSample v) {
  return reinterpret_cast<StereoSample>(reinterpret_cast<StereoMask>(v) & 0x7FFFFFFF);
}

constexpr int kFreqTableSize = 130;
using FreqTable = std::array<float, kFreqTableSize>;

// Entry i = 31.25 * 2^(i/16) Hz, built downwards from 8000 Hz; entry 129
// repeats entry 128 so that interpolation at the top stays in range.
void buildFreqTable(FreqTable& table);

// Frequency in Hz for a normalised position, limited to the table.
float frequencyAt(const FreqTable& table, float position);

// Resonance target for this sample from the Dyna-Q mode.
float qTarget(const SampleSettings& settings, float holdGate, float filterPos);
// The targets of the two follow modes with a sweep span.
float followFreqQ(const SampleSettings& settings, float filterPos);
float followFreqInverseQ(const SampleSettings& settings, float filterPos);
// Whether that target is the plain Filter Q whatever the envelope and position
// do: Dyna-Q off (or a step outside the switch), or a follow mode with an
// empty sweep span.
bool qTargetIsFilterQ(const SampleSettings& settings);

struct FilterVoice {
  float band[2] = {0.0f, 0.0f};
  float low[2] = {0.0f, 0.0f};
  float high[2] = {0.0f, 0.0f};
  // Kept equal to stableSineCoefficient() by whoever changes the sine or the
  // damping, so that the block loop need not compute it at each chunk.
  float freqCoeff = 1.0f;
  float damping = 1.0f;
  float bandGain = 0.0f;
  float highGain = 0.0f;
  float lowGain = 0.0f;
  // The last sine argument and 2 sin of it: a filter that stays at one
  // frequency needs no new sine (the initial pair is 2 sin(0) = 0).
  float sineArgument = 0.0f;
  float sineCoeff = 0.0f;

  // The coefficients of one sample from the smoothed settings, in three parts,
  // so that the block loop can leave out the ones whose inputs did not change:
  // the blend gains, the damping, and freqCoeff from the sine of frequency *
  // piOverSampleRate, which reads the damping and so comes after it.
  void setBlend(float lpHpCur, float bpLevelCur);
  void setDamping(float qCur);
  // The frequency coefficient in two halves. takeSineArgument computes
  // 2 sin(argument), the argument being frequency * piOverSampleRate, for an
  // argument other than the last and says whether it did;
  // stableSineCoefficient brings it inside the stable region for the present
  // damping, and stays the same while neither the sine nor the damping changes.
  bool takeSineArgument(float argument);
  float stableSineCoefficient() const;
  // Block-end hygiene: tiny states become 0, and so do states that an input or
  // setting outside every sensible range drove to infinity or NaN.
  void clearTinyStates();
};

namespace filter_detail {

// The recursion is stable exactly while freqCoeff > 0, damping > 0 and
// freqCoeff^2 + 2 * freqCoeff * damping < 4. At low sample rates the table's top
// frequencies break the last condition; such a coefficient is brought back to
// a bound safely inside the region. Stable coefficients are never touched.
constexpr double kStableBound = 4.0;
constexpr double kGuardedBound = 3.96;
// Settings above the Filter Q range would make the damping negative; the
// guard gives them the resonance of the top of the range instead.
constexpr float kGuardDamping = 0.05f;

}  // namespace filter_detail

inline float frequencyAt(const FreqTable& table, float position) {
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

inline float followFreqQ(const SampleSettings& s, float filterPos) {
  return limitUnitPassingNaN(((filterPos - s.sweepLow) * s.sweepScale) * s.dynaQSpan + s.dynaQLow);
}

inline float followFreqInverseQ(const SampleSettings& s, float filterPos) {
  return limitUnitPassingNaN((1.0f - (filterPos - s.sweepLow) * s.sweepScale) * s.dynaQSpan +
                             s.dynaQLow);
}

inline float qTarget(const SampleSettings& s, float holdGate, float filterPos) {
  switch (s.dynaQMode) {
    case kDynaQDuringHold:
      return s.dynaQLow + s.dynaQSpan * holdGate;
    case kDynaQDuringDecay:
      return s.dynaQLow + s.dynaQSpan * (1.0f - holdGate);
    case kDynaQFollowFreq:
      if (s.sweepFlat != 0.0f) return s.filterQ;
      return followFreqQ(s, filterPos);
    case kDynaQFollowFreqInverse:
      if (s.sweepFlat != 0.0f) return s.filterQ;
      return followFreqInverseQ(s, filterPos);
    default:
      // Off, and steps outside the switch.
      return s.filterQ;
  }
}

inline bool qTargetIsFilterQ(const SampleSettings& s) {
  switch (s.dynaQMode) {
    case kDynaQDuringHold:
    case kDynaQDuringDecay:
      return false;
    case kDynaQFollowFreq:
    case kDynaQFollowFreqInverse:
      return s.sweepFlat != 0.0f;
    default:
      return true;
  }
}

inline void FilterVoice::setBlend(float lpHpCur, float bpLevelCur) {
  const float bandShare = std::min(1.0f, 2.0f - 2.0f * bpLevelCur);
  bandGain = std::min(1.0f, 2.0f * bpLevelCur);
  highGain = std::min(1.0f, 2.0f * lpHpCur) * bandShare;
  lowGain = std::min(1.0f, 2.0f - 2.0f * lpHpCur) * bandShare;
}

inline void FilterVoice::setDamping(float qCur) {
  damping = static_cast<float>(1.25 + static_cast<double>(qCur) * -1.2);
  if (!(damping > 0.0f)) damping = filter_detail::kGuardDamping;
}

inline bool FilterVoice::takeSineArgument(float argument) {
  // Compared bit for bit, so that -0 and NaN payloads get their own sine.
  if (std::bit_cast<uint32_t>(argument) == std::bit_cast<uint32_t>(sineArgument)) return false;
  sineArgument = argument;
  sineCoeff = static_cast<float>(2.0 * std::sin(static_cast<double>(argument)));
  return true;
}

inline float FilterVoice::stableSineCoefficient() const {
  const double f = sineCoeff;
  const double d = damping;
  if (!(f > 0.0) || f * f + 2.0 * f * d >= filter_detail::kStableBound)
    return static_cast<float>(std::sqrt(d * d + filter_detail::kGuardedBound) - d);
  return sineCoeff;
}

// The two channels' filter states as stereo samples, for the block loop's
// filter pass: taken from a FilterVoice and put back into it.
struct StereoFilterState {
  StereoSample low;
  StereoSample band;
  StereoSample high;

  explicit StereoFilterState(const FilterVoice& v)
      : low{v.low[0], v.low[1], 0.0f, 0.0f},
        band{v.band[0], v.band[1], 0.0f, 0.0f},
        high{v.high[0], v.high[1], 0.0f, 0.0f} {}

  void storeInto(FilterVoice& v) const {
    for (int c = 0; c < 2; ++c) {
      v.low[c] = low[c];
      v.band[c] = band[c];
      v.high[c] = high[c];
    }
  }

  // One filter step of both channels with the voice's coefficients; returns
  // the wet samples. volume is the gain 2 * filterVolCur in every lane.
  StereoSample step(StereoSample x, const FilterVoice& k, StereoSample volume) {
    const StereoSample freqCoeff = splat(k.freqCoeff);
    low = low + freqCoeff * band;
    high = x - low - splat(k.damping) * band;
    band = band + freqCoeff * high;
    const StereoSample wet =
        band * splat(k.bandGain) + high * splat(k.highGain) + low * splat(k.lowGain);
    return wet * volume;
  }
};
