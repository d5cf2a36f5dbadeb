// The LFO's rate: manual (from LFO Freq, scaled to the sample rate) or a note
// value of the host tempo, each slowed eightfold by LFO Range.
#pragma once

class SorvoEngine;

// Phase increment in radians per sample of the manual rate.
float manualLfoIncrement(float lfoFreq, float lfoRateScale, double lfoRangeFactor);

// On whichever thread changes a parameter; each sets its own value first.
void applyLfoFreq(SorvoEngine& engine, float value);
void applyLfoRange(SorvoEngine& engine, float value);
void applyLfoFreqSource(SorvoEngine& engine, float value);
