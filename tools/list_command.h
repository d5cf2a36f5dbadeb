// list: the plug-ins installed in each format's search folders, with format,
// name, vendor, ID and path, as a table or as JSON.
#pragma once

#include <string>
#include <vector>

#include "hosts/discovery/child_probes.h"
#include "hosts/discovery/installed_plugin.h"

struct ListOptions {
  bool json = false;
  double timeoutSeconds = 10.0;  // for each VST 2.4 module to answer
};

void runList(const ListOptions& options);

// The modules opened at a time, one per core, and how long each may take.
ProbeLimits listProbeLimits(double timeoutSeconds = ListOptions{}.timeoutSeconds);

// One line a plug-in, in aligned columns: format, name, vendor, ID, path.
std::string pluginTable(const std::vector<InstalledPlugin>& plugins, const std::string& indent);
