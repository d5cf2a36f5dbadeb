#include "engine/filter_voice.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

constexpr float kTinyState = 1e-8f;

}  // namespace

void buildFreqTable(FreqTable& table) {
  // (1/256)^(1/128), so 128 steps fall eight octaves, from 8000 to 31.25 Hz.
  const double ratio = std::exp(std::log(0.00390625) * 0.0078125);
  table[129] = 8000.0f;
  table[128] = 8000.0f;
  double v = 8000.0;
  for (int i = 127; i >= 0; --i) {
    v = v * ratio;
    table[i] = static_cast<float>(v);
  }
}

// A state below kTinyState in magnitude, infinite or NaN becomes +0; it is
// kept while its magnitude lies within kTinyState..FLT_MAX, which is false for
// an infinity and for NaN. band and low lie side by side: four states in one
// vector.
void FilterVoice::clearTinyStates() {
  static_assert(std::is_standard_layout_v<FilterVoice> &&
                offsetof(FilterVoice, low) == offsetof(FilterVoice, band) + 2 * sizeof(float));
  unsigned char* const at = reinterpret_cast<unsigned char*>(this) + offsetof(FilterVoice, band);
  StereoSample states;
  std::memcpy(&states, at, sizeof states);
  const StereoSample size = magnitude(states);
  const StereoMask keep = (size >= splat(kTinyState)) & (size <= splat(FLT_MAX));
  states = reinterpret_cast<StereoSample>(reinterpret_cast<StereoMask>(states) & keep);
  std::memcpy(at, &states, sizeof states);
}
