// The module's only exported symbols: the entry and exit a Linux host calls
// around everything else, and the factory.
#include "formats/vst3/abi/vst3_factory.h"
#include "formats/vst3/plugin_factory.h"

namespace {

drovanelle_vst3::PluginFactory factory;

}  // namespace

#define DROVANELLE_EXPORT extern "C" __attribute__((visibility("default")))

DROVANELLE_EXPORT bool ModuleEntry(void*) { return true; }

DROVANELLE_EXPORT bool ModuleExit() { return true; }

DROVANELLE_EXPORT vst3::IPluginFactory* GetPluginFactory() {
  factory.addRef();
  return &factory;
}
