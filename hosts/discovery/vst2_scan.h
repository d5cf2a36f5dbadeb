// VST 2.4 plug-ins in the search folders: each .so opened in a child process
// of its own, since a module's name is known only once its entry has made an
// effect, and a module that crashes or hangs must not end the scan.
#pragma once

#include <string>
#include <vector>

#include "hosts/discovery/child_probes.h"
#include "hosts/discovery/installed_plugin.h"

void scanVst2Folders(const std::vector<std::string>& folders, const ProbeLimits& limits,
                     FormatScan& scan);
