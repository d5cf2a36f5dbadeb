// The LFO's rate: manual (from LFO Freq, scaled to the sample rate) or a note
// value of the host tempo, each slowed eightfold by LFO Range.
#pragma once

class EngineControls;
struct EngineSettings;

// Phase increment in radians per sample of the manual rate.
float manualLfoIncrement(float lfoFreq, float lfoRateScale, double lfoRangeFactor);
// The LFO Freq value whose manual rate is `increment`, the inverse of the
// above; below the slowest rate it is negative, above the fastest beyond 1.
double manualLfoFreqFor(double increment, float lfoRateScale, double lfoRangeFactor);

// On whichever thread changes a parameter; each sets its own value first.
void applyLfoFreq(EngineSettings& settings, float value);
void applyLfoRange(EngineControls engine, float value);
void applyLfoFreqSource(EngineControls engine, float value);
