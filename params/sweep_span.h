// The range of normalised frequencies a sweep can cover, widened by the LFO
// swing or the sample-and-hold spread; the Dyna-Q follow modes place the filter
// position within it.
#pragma once

struct EngineSettings;

// Any thread that changes a parameter; the audio thread reads the result.
// Recomputes sweepLow, sweepScale and sweepFlat from the start and end
// frequencies, their flip modes and lfoDepth.
void updateSweepSpan(EngineSettings& settings);
