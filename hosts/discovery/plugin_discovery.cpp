#include "hosts/discovery/plugin_discovery.h"

#include <algorithm>
#include <cctype>

#include "hosts/discovery/clap_scan.h"
#include "hosts/discovery/lv2_scan.h"
#include "hosts/discovery/vst2_scan.h"
#include "hosts/discovery/vst3_scan.h"

namespace {

void scanLv2(const std::vector<std::string>& folders, const ProbeLimits&, FormatScan& scan) {
  scanLv2Folders(folders, scan);
}

void scanVst2(const std::vector<std::string>& folders, const ProbeLimits& limits, FormatScan& scan) {
  scanVst2Folders(folders, limits, scan);
}

void scanVst3(const std::vector<std::string>& folders, const ProbeLimits& limits, FormatScan& scan) {
  scanVst3Folders(folders, limits, scan);
}

void scanClap(const std::vector<std::string>& folders, const ProbeLimits& limits, FormatScan& scan) {
  scanClapFolders(folders, limits, scan);
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const std::vector<PluginScanner>& pluginScanners() {
  // LV2 before VST 2.4: its description is read without running the plug-in,
  // and it takes automation at sample offsets. LV2_PATH, VST_PATH (and
  // Ardour's LXVST_PATH) and VST3_PATH stand for the standard folders, as the
  // hosts that read them take them; CLAP_PATH adds to them, as the CLAP
  // headers define it.
  static const std::vector<PluginScanner> scanners = {
      {"LV2", "lv2", {"lv2", {"LV2_PATH"}, true}, scanLv2},
      {"VST 2.4", "vst2", {"vst", {"VST_PATH", "LXVST_PATH"}, true}, scanVst2},
      {"VST 3", "vst3", {"vst3", {"VST3_PATH"}, true}, scanVst3},
      {"CLAP", "clap", {"clap", {"CLAP_PATH"}, false}, scanClap},
  };
  return scanners;
}

FormatScan scanPluginFormat(const PluginScanner& scanner, const ProbeLimits& limits) {
  FormatScan scan;
  scan.format = scanner.format;
  scan.folders = searchFolders(scanner.folders);
  scanner.scan(scan.folders, limits, scan);
  std::sort(scan.plugins.begin(), scan.plugins.end(),
            [](const InstalledPlugin& a, const InstalledPlugin& b) {
              const std::string left = lowered(a.name);
              const std::string right = lowered(b.name);
              return left != right ? left < right : a.path < b.path;
            });
  return scan;
}
