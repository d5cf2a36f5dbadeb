/*
 * Holds the filter work done outside the sample loop: filling the frequency table and flushing
 * integrator states.
 */
#include "engine/filter_voice.h"

#include <cmath>

namespace {

constexpr float kTinyState = 1e-8f;

void clearIfTiny(float& state) {
  // NaN fails the threshold comparison and would recirculate in the integrators, hence isfinite.
  if (!std::isfinite(state) || std::fabs(state) < kTinyState) state = 0.0f;
}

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

void FilterVoice::clearTinyStates() {
  for (int c = 0; c < 2; ++c) {
    clearIfTiny(band[c]);
    clearIfTiny(low[c]);
  }
}
