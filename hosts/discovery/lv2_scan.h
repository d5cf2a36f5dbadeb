// LV2 plug-ins in the search folders, from their bundles' descriptions as
// lilv reads them: nothing is loaded or run.
#pragma once

#include <string>
#include <vector>

#include "hosts/discovery/installed_plugin.h"

void scanLv2Folders(const std::vector<std::string>& folders, FormatScan& scan);
