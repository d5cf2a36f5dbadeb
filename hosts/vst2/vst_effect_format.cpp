#include "hosts/vst2/vst_effect_format.h"

#include "hosts/vst2/vst_effect.h"

namespace {

std::unique_ptr<EffectInstance> loadVstEffect(const std::string& path, const std::string&,
                                              const HostSetup& setup) {
  return std::make_unique<VstEffect>(path, setup);
}

}  // namespace

// Any file may be a module (its name need not end in .so); dlopen and the
// entry point decide, so VST 2.4 takes whatever no other format claims.
const EffectFormat kVst2EffectFormat = {nullptr, false, loadVstEffect};
