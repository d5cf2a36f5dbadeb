// One plug-in format as the effect loader knows it: which files are its
// plug-ins and how an instance of one is made. Each format's loader folder
// defines one; the loader's table lists them.
#pragma once

#include <memory>
#include <string>

#include "hosts/effect/effect_instance.h"
#include "hosts/effect/host_setup.h"

struct EffectFormat {
  // Whether path is a plug-in of this format (a file or a bundle folder).
  // Null for the format that takes whatever no other format claims; it comes
  // last in the loader's table.
  bool (*claims)(const std::string& path);
  // Whether a plug-in URI chooses among several plug-ins of one path.
  bool choosesByUri;
  // Throws EffectHostError when the plug-in cannot be loaded or gives no
  // valid effect.
  std::unique_ptr<EffectInstance> (*load)(const std::string& path, const std::string& uri,
                                          const HostSetup& setup);
};
