// Creates the effect instance a command runs, in the plug-in format of the
// path it is given: the first format in the table that claims the path loads
// it. A new format is a loader folder beside hosts/vst2 and hosts/lv2 and one
// line in the table.
#pragma once

#include <memory>
#include <string>

#include "hosts/effect/effect_instance.h"
#include "hosts/effect/host_setup.h"

// A VST 2.4 shared object, or an LV2 bundle folder; uri chooses the plug-in
// where a bundle holds several. Throws EffectHostError when the path cannot
// be loaded or gives no valid effect.
std::unique_ptr<EffectInstance> loadEffect(const std::string& path, const HostSetup& setup,
                                           const std::string& uri = {});
