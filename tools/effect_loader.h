// Creates the effect instance a command runs, in the plug-in format of the
// file it is given.
#pragma once

#include <memory>
#include <string>

#include "tools/effect_instance.h"

// What the tool's host tells an effect while it is created and asks for time.
struct HostSetup {
  double sampleRate = 44100.0;
  int blockSize = 512;
  // False: time requests get no answer, as from hosts without a transport.
  bool hostTime = true;
};

// A VST 2.4 shared object, or an LV2 bundle folder; uri chooses the plug-in
// where a bundle holds several. Throws when the file cannot be loaded or gives
// no valid effect.
std::unique_ptr<EffectInstance> loadEffect(const std::string& path, const HostSetup& setup,
                                           const std::string& uri = {});
