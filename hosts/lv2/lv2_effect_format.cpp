/*
 * Fills in the loader's entry for LV2: a test that claims bundle folders, leave to choose by URI,
 * and a load function that passes Lv2HostError on as the EffectHostError which callers of the
 * loader expect.
 */
#include "hosts/lv2/lv2_effect_format.h"

#include "hosts/effect/effect_host_error.h"
#include "hosts/lv2/lv2_bundle.h"
#include "hosts/lv2/lv2_effect.h"
#include "hosts/lv2/lv2_host_error.h"

namespace {

bool isLv2Bundle(const std::string& path) { return Lv2Bundle::isBundle(path); }

std::unique_ptr<EffectInstance> loadLv2Effect(const std::string& path, const std::string& uri,
                                              const HostSetup& setup) {
  try {
    return std::make_unique<Lv2Effect>(path, uri, setup);
  } catch (const Lv2HostError& error) {
    throw EffectHostError(error.what());
  }
}

}  // namespace

const EffectFormat kLv2EffectFormat = {isLv2Bundle, true, loadLv2Effect};
