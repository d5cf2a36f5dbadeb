#include "params/host_resync.h"

#include "engine/engine_controls.h"
#include "engine/engine_settings.h"

bool sampleHoldFromLfoFor(uint8_t trigSyncMode, uint8_t lfoSyncMode, uint8_t lfoFreqSourceMode) {
  if (lfoSyncMode == kLfoSyncTrigger || trigSyncMode == kTrigFromLfo) return false;
  if (trigSyncMode == kTrigAudio) return true;
  // Higher steps are shorter note values on both switches. Compared as signed
  // bytes, so kNoStep (-1) counts below every step.
  return static_cast<int8_t>(trigSyncMode) >= static_cast<int8_t>(lfoFreqSourceMode);
}

void updateSampleHoldSource(EngineSettings& settings) {
  settings.sampleHoldFromLfo =
      sampleHoldFromLfoFor(settings.trigSyncMode, settings.lfoSyncMode, settings.lfoFreqSourceMode);
}

void resyncWithHost(EngineControls engine) {
  engine.checkTempo();
  updateSampleHoldSource(engine.settings());
}
