// What a render tells the user when it is done: one summary line (the sweeps
// an effect that counts them triggered, by the source its settings name, and
// the input and output peaks in dBFS), and a hint when the audio was to
// trigger sweeps and none fired.
#pragma once

#include <optional>
#include <string>

#include "hosts/effect/effect_instance.h"

// The peaks of a render, as the samples pass.
class LevelMeter {
 public:
  // The file's channels; the mono mix is what an audio trigger hears.
  void measureInput(const float* const* channels, int count, int frames);
  void measureOutput(const float* const* channels, int count, int frames);

  float inputPeak() const { return input; }
  float monoMixPeak() const { return monoMix; }
  float outputPeak() const { return output; }

 private:
  float input = 0.0f;
  float monoMix = 0.0f;
  float output = 0.0f;
};

// "-20.1 dBFS", or "-inf dBFS" for silence.
std::string dbfsText(float peak);

// Where the effect's trigger settings say sweeps come from, read from its
// parameters by name; empty fields when it has no such parameters.
struct TriggerSettings {
  std::string trigSync;    // "Audio", "Quarter Note", "From LFO", ...
  bool midiTrig = false;
  std::string lfoSync;     // "None", "Trigger", "Host, Bar"
  std::optional<float> threshold;  // normalised: an absolute level, 1 = full scale
};
TriggerSettings readTriggerSettings(const EffectInstance& effect);

struct RenderFacts {
  std::optional<SweepTally> tally;
  TriggerSettings triggers;
  LevelMeter levels;
  long midiNoteOns = 0;
  // False for an instrument's render, which has no input to measure.
  bool hasInput = true;
};

std::string summaryLine(const RenderFacts& facts);
// Only when the audio was the trigger source and no sweep fired.
std::optional<std::string> noSweepHint(const RenderFacts& facts);

// Threshold against input level, in the words of the hint: for `info`.
std::string thresholdExplanation(float threshold);
