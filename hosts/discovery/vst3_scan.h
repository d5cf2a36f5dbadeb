// VST 3 plug-ins in the search folders: each .vst3 bundle's factory read in
// a child process of its own (entering a module runs its code, which may
// crash or hang), one entry per audio effect class it offers.
#pragma once

#include <string>
#include <vector>

#include "hosts/discovery/child_probes.h"
#include "hosts/discovery/installed_plugin.h"

void scanVst3Folders(const std::vector<std::string>& folders, const ProbeLimits& limits,
                     FormatScan& scan);
