// CLAP plug-ins in the search folders: each .clap file's factory read in a
// child process of its own (its entry's init runs the module's code, which
// may crash or hang), one entry per plug-in it describes.
#pragma once

#include <string>
#include <vector>

#include "hosts/discovery/child_probes.h"
#include "hosts/discovery/installed_plugin.h"

void scanClapFolders(const std::vector<std::string>& folders, const ProbeLimits& limits,
                     FormatScan& scan);
