// The swept state-variable filter (two integrators per channel): position to
// frequency through the table, per-sample coefficients shared by both channels,
// and the channel step with the LP/HP/BP blend and filter volume.
#pragma once

#include <array>

#include "engine/engine_settings.h"

constexpr int kFreqTableSize = 130;
using FreqTable = std::array<float, kFreqTableSize>;

// Entry i = 31.25 * 2^(i/16) Hz, built downwards from 8000 Hz; entry 129
// repeats entry 128 so that interpolation at the top stays in range.
void buildFreqTable(FreqTable& table);

// Frequency in Hz for a normalised position, limited to the table.
float frequencyAt(const FreqTable& table, float position);

// Resonance target for this sample from the Dyna-Q mode.
float qTarget(const EngineSettings& settings, float holdGate, float filterPos);

struct FilterVoice {
  float band[2] = {0.0f, 0.0f};
  float low[2] = {0.0f, 0.0f};
  float high[2] = {0.0f, 0.0f};
  float freqCoeff = 1.0f;
  float damping = 1.0f;
  float bandGain = 0.0f;
  float highGain = 0.0f;
  float lowGain = 0.0f;

  // Coefficients for one sample, from the smoothed settings.
  void updateCoefficients(float frequency, float piOverSampleRate, float qCur, float lpHpCur,
                          float bpLevelCur);
  // One filter step of channel 0 (left) or 1 (right); returns the wet sample.
  float step(int channel, float x, float filterVolCur);
  // Block-end hygiene: tiny states become 0, and so do states that an input or
  // setting outside every sensible range drove to infinity or NaN.
  void clearTinyStates();
};
