#include "params/lfo_rate.h"

#include <array>
#include <cmath>

#include "engine/engine_controls.h"
#include "engine/engine_settings.h"
#include "params/host_resync.h"
#include "params/parameter_ids.h"
#include "params/switch_steps.h"

namespace {

// Cycles per beat of each note step before the range factor; step 0 is the
// manual rate. Whole, half, quarter, eighth, sixteenth note.
constexpr auto kCyclesPerBeat = std::to_array<double>({0.0, 0.25, 0.5, 1.0, 2.0, 4.0});
static_assert(kCyclesPerBeat.size() == switchPositions(kLfoFreqSource));

constexpr double kSlowRangeFactor = 0.125;

// Applies the rate of the present source step. Note steps leave lfoIncrement to
// the host-time fetch, which knows the tempo; a step outside the switch changes
// nothing.
void applySourceStep(EngineSettings& s) {
  const uint8_t step = s.lfoFreqSourceMode;
  if (step >= kCyclesPerBeat.size()) return;
  if (step == kLfoManual) {
    s.lfoCyclesPerBeat = 0.0;
    s.lfoIncrement = manualLfoIncrement(s.lfoFreq, s.lfoRateScale, s.lfoRangeFactor);
    return;
  }
  s.lfoCyclesPerBeat = kCyclesPerBeat[step] * s.lfoRangeFactor.load();
}

}  // namespace

float manualLfoIncrement(float lfoFreq, float lfoRateScale, double lfoRangeFactor) {
  // Cubed so that the lower half of the control gets the slow rates.
  const float shaped = lfoFreq * lfoFreq * lfoFreq + 0.01f;
  return static_cast<float>(static_cast<double>(shaped * lfoRateScale) * lfoRangeFactor);
}

double manualLfoFreqFor(double increment, float lfoRateScale, double lfoRangeFactor) {
  const double shaped = increment / (static_cast<double>(lfoRateScale) * lfoRangeFactor);
  return std::cbrt(shaped - 0.01);
}

void applyLfoFreq(EngineSettings& s, float value) {
  s.lfoFreq = value;
  s.lfoIncrement = manualLfoIncrement(value, s.lfoRateScale, s.lfoRangeFactor);
  // Turning the frequency means the user wants the manual rate again. Neither
  // the host nor the program hears of this; the editor re-reads the source.
  s.lfoFreqSource = 0.0f;
  s.lfoFreqSourceMode = kLfoManual;
  s.lfoCyclesPerBeat = 0.0;
}

void applyLfoRange(EngineControls engine, float value) {
  EngineSettings& s = engine.settings();
  s.lfoRange = value;
  s.lfoRangeFactor = value == 0.0f ? 1.0 : kSlowRangeFactor;
  applySourceStep(s);
  resyncWithHost(engine);
}

void applyLfoFreqSource(EngineControls engine, float value) {
  EngineSettings& s = engine.settings();
  s.lfoFreqSource = value;
  s.lfoFreqSourceMode = switchStepOf(kLfoFreqSource, value);
  applySourceStep(s);
  resyncWithHost(engine);
}
