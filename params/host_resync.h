// After a change to the trigger source, the LFO rate source or the LFO sync:
// where the sample-and-hold draws its random values, and whether the next
// block must re-read the host's tempo.
#pragma once

#include <cstdint>

class EngineControls;
struct EngineSettings;

// True when a sample-and-hold flip may take its value from the LFO: not when
// the trigger restarts the LFO or the LFO fires the trigger (the LFO would sit
// at the same phase at every trigger), always with audio triggers, and with
// note-grid triggers when they come at least twice per LFO cycle.
bool sampleHoldFromLfoFor(uint8_t trigSyncMode, uint8_t lfoSyncMode, uint8_t lfoFreqSourceMode);

// Any thread that changes a parameter: recomputes settings.sampleHoldFromLfo
// from the present step numbers.
void updateSampleHoldSource(EngineSettings& settings);

// Any thread that changes a parameter.
// Makes the next block fetch the host time, then updates the sample-and-hold source.
void resyncWithHost(EngineControls engine);
