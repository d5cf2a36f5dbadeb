// Finds the plug-ins installed in each format's search folders, one scanner
// per format in a table.
#pragma once

#include <string>
#include <vector>

#include "hosts/discovery/child_probes.h"
#include "hosts/discovery/installed_plugin.h"
#include "hosts/discovery/search_folders.h"

struct PluginScanner {
  const char* format;  // as the listing names it
  const char* tag;     // as a user may prefix a name with it: "lv2", "vst2", ...
  SearchFolders folders;
  // Fills the scan's plugins and skipped from the folders.
  void (*scan)(const std::vector<std::string>& folders, const ProbeLimits& limits, FormatScan& scan);
};

// In order of preference: where one name is installed in several formats,
// the first format's plug-in is the one a name chooses.
const std::vector<PluginScanner>& pluginScanners();

// One format's folders searched; the plug-ins sorted by name, then path.
FormatScan scanPluginFormat(const PluginScanner& scanner, const ProbeLimits& limits);
