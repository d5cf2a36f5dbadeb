// Trig Sync: which source fires the sweep (the input level, the host's note
// grid or the LFO) and the grid interval in beats.
#pragma once

class EngineControls;

// On whichever thread changes a parameter.
void applyTrigSync(EngineControls engine, float value);
