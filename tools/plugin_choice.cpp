/*
 * Turns the text given to --plugin into the path and URI of one installed plug-in. A format tag in
 * front is split off first, then the formats are scanned one by one until one has an exact match.
 * The scans are kept, so the second pass, for names that merely contain the text, needs no new
 * scan. In either pass the first format with a match decides: a single candidate is returned,
 * several end in a UsageError that lists them.
 */
#include "tools/plugin_choice.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "cli/text_match.h"
#include "cli/tool_error.h"
#include "hosts/discovery/plugin_discovery.h"
#include "tools/list_command.h"

namespace {

std::string lowered(std::string text) {
  // tolower is defined for unsigned char values and EOF only, and a plain char may be negative.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool isExactly(const InstalledPlugin& plugin, const std::string& wanted) {
  return sameNameLoosely(plugin.name, wanted) || sameNameLoosely(plugin.id, wanted);
}

bool nameContains(const InstalledPlugin& plugin, const std::string& wanted) {
  return lowered(plugin.name).find(lowered(trimBlanks(wanted))) != std::string::npos;
}

template <typename Test>
std::vector<InstalledPlugin> matching(const FormatScan& scan, Test test) {
  std::vector<InstalledPlugin> found;
  std::copy_if(scan.plugins.begin(), scan.plugins.end(), std::back_inserter(found), test);
  return found;
}

ChosenPlugin chosenFrom(const std::string& typed, const std::vector<InstalledPlugin>& candidates) {
  if (candidates.size() == 1) return {candidates.front().path, candidates.front().uri};
  throw UsageError("--plugin " + quoted(typed) + " could be any of " +
                   std::to_string(candidates.size()) +
                   " installed plug-ins; give the path of one (or its ID):\n" +
                   pluginTable(candidates, "  "));
}

}  // namespace

bool namesAPath(const std::string& text) {
  struct stat info {};
  return text.find('/') != std::string::npos || stat(text.c_str(), &info) == 0;
}

ChosenPlugin chooseInstalledPlugin(const std::string& text) {
  std::string wanted = text;
  std::optional<std::string> onlyFormat;
  for (const PluginScanner& scanner : pluginScanners()) {
    const std::string prefix = std::string(scanner.tag) + ":";
    // rfind with position 0 matches only at the very start. "LV2:Reverb" leaves "Reverb" for the
    // tag "lv2"; the tag itself is not lowered, so it has to be in lower case.
    if (lowered(text).rfind(prefix, 0) == 0) {
      onlyFormat = scanner.format;
      wanted = text.substr(prefix.size());
    }
  }
  // An empty text is contained in every name, so the second pass would match whatever is
  // installed.
  if (trimBlanks(wanted).empty()) throw UsageError("--plugin needs a path or a plug-in's name");

  // Formats are scanned in order until one has the name exactly: a name
  // installed as LV2 needs no VST 2.4 module opened.
  std::vector<FormatScan> scans;
  for (const PluginScanner& scanner : pluginScanners()) {
    if (onlyFormat && *onlyFormat != scanner.format) continue;
    scans.push_back(scanPluginFormat(scanner, listProbeLimits()));
    const auto exact = matching(scans.back(), [&](const InstalledPlugin& p) { return isExactly(p, wanted); });
    if (!exact.empty()) return chosenFrom(text, exact);
  }
  for (const FormatScan& scan : scans) {
    const auto partial = matching(scan, [&](const InstalledPlugin& p) { return nameContains(p, wanted); });
    if (!partial.empty()) return chosenFrom(text, partial);
  }
  throw UsageError("--plugin " + quoted(text) +
                   " is no file, nor the name or ID of an installed plug-in; drovanelle list shows "
                   "the installed plug-ins");
}
