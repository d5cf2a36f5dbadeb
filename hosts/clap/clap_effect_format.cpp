#include "hosts/clap/clap_effect_format.h"

#include "hosts/clap/clap_effect.h"

namespace {

bool isClapModule(const std::string& path) {
  constexpr std::string_view kSuffix = ".clap";
  std::string_view name = path;
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  return name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix;
}

// The URI picks a plug-in by its CLAP ID where a module holds several.
std::unique_ptr<EffectInstance> loadClapEffect(const std::string& path, const std::string& pluginId,
                                               const HostSetup& setup) {
  return std::make_unique<ClapEffect>(path, pluginId, setup);
}

}  // namespace

const EffectFormat kClapEffectFormat = {isClapModule, true, loadClapEffect};
