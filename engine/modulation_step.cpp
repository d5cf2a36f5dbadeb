// The single-sample entry points of the modulation; the block loop runs the
// same steps on its own copy of the state (engine/modulation_step.h).
#include "engine/modulation_step.h"

void SorvoEngine::processEnvelope(float in, int) {
  detector.process(in, SampleSettings::from(settings), host);
}

void SorvoEngine::processSample(float in, int) {
  ModulationState state = loadModulationState();
  modulate(state, modulation_detail::boundedMono(in));
  storeModulationState(state);
}
