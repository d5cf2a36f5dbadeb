#include "hosts/loader/effect_loader.h"

#include <algorithm>
#include <array>

#include "hosts/effect/effect_format.h"
#include "hosts/effect/effect_host_error.h"
#include "hosts/lv2/lv2_effect_format.h"
#include "hosts/vst2/vst_effect_format.h"

namespace {

// VST 2.4 last: a path that no other format claims is tried as a VST 2.4
// module, whose loader tells what is wrong with it.
constexpr std::array<const EffectFormat*, 2> kFormats = {&kLv2EffectFormat, &kVst2EffectFormat};

const EffectFormat& formatOf(const std::string& path) {
  const auto claimed = std::find_if(kFormats.begin(), kFormats.end() - 1,
                                    [&](const EffectFormat* format) { return format->claims(path); });
  return **claimed;
}

}  // namespace

std::unique_ptr<EffectInstance> loadEffect(const std::string& path, const HostSetup& setup,
                                           const std::string& uri) {
  const EffectFormat& format = formatOf(path);
  if (!uri.empty() && !format.choosesByUri)
    throw EffectHostError("--uri chooses a plug-in of an LV2 bundle; " + path + " is none");
  return format.load(path, uri, setup);
}
