// The plug-in's only exported symbols.
#include "effect/sorvo_filter.h"

#define DROVANELLE_EXPORT extern "C" __attribute__((visibility("default")))

DROVANELLE_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
  if (audioMaster == nullptr) return nullptr;
  // The effect record does not exist yet, so the host is asked without one.
  if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  AudioEffectX* effect = createEffectInstance(audioMaster);
  return effect ? effect->getAeffect() : nullptr;
}

// The same entry under the name Mac OS X hosts look for.
DROVANELLE_EXPORT AEffect* main_macho(audioMasterCallback audioMaster) {
  return VSTPluginMain(audioMaster);
}
