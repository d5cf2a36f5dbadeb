/*
 * Chooses the plug-in format by the path: an LV2 bundle becomes an Lv2Effect, anything else is
 * tried as a VST.
 */
#include "tools/effect_loader.h"

#include "tools/lv2_effect.h"
#include "hosts/lv2/lv2_bundle.h"
#include "hosts/lv2/lv2_host_error.h"
#include "tools/tool_error.h"
#include "tools/vst_effect.h"

std::unique_ptr<EffectInstance> loadEffect(const std::string& path, const HostSetup& setup,
                                           const std::string& uri) {
  if (Lv2Bundle::isBundle(path)) {
    try {
      return std::make_unique<Lv2Effect>(path, uri, setup);
    } catch (const Lv2HostError& error) {
      // Callers get a ToolError with the LV2 host's message.
      throw ToolError(error.what());
    }
  }
  // Refused, not ignored.
  if (!uri.empty()) throw ToolError("--uri chooses a plug-in of an LV2 bundle; " + path + " is none");
  return std::make_unique<VstEffect>(path, setup);
}
