#include "tools/effect_loader.h"

#include "tools/vst_effect.h"

std::unique_ptr<EffectInstance> loadEffect(const std::string& path, const HostSetup& setup) {
  return std::make_unique<VstEffect>(path, setup);
}
