/*
 * Scans the plug-in formats one after another and prints what was found, either as aligned tables
 * or as one JSON object. The scans are collected in full before any output, because column widths
 * depend on all the rows. Both printers walk the same list of scans, which also carries the
 * skipped files and the folders searched.
 */
#include "tools/list_command.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "cli/json_text.h"
#include "hosts/discovery/plugin_discovery.h"

namespace {

// What the table shows where a plug-in does not tell.
constexpr const char* kUnknown = "-";

// Format and path are taken as they are; the dash stands in for an empty name, vendor or ID, so
// that a column never looks missing.
std::vector<std::string> columnsOf(const InstalledPlugin& plugin) {
  auto shown = [](const std::string& text) { return text.empty() ? std::string(kUnknown) : text; };
  return {plugin.format, shown(plugin.name), shown(plugin.vendor), shown(plugin.id), plugin.path};
}

// Two passes: the first finds the widest cell of each column, the second pads to it. Rows may
// differ in length, since the widths grow to the longest row.
std::string alignedRows(const std::vector<std::vector<std::string>>& rows, const std::string& indent) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line = indent;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Two blanks separate the columns: "LV2" under "FORMAT" gets 6 - 3 + 2 = 5. The last column
      // is left unpadded, so lines have no trailing blanks.
      if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

void printText(const std::vector<FormatScan>& scans) {
  std::vector<InstalledPlugin> plugins;
  for (const FormatScan& scan : scans)
    plugins.insert(plugins.end(), scan.plugins.begin(), scan.plugins.end());
  if (plugins.empty()) {
    std::printf("No plug-ins found.\n");
  } else {
    // The headings are an ordinary row, so they count towards the widths too.
    std::vector<std::vector<std::string>> rows = {{"FORMAT", "NAME", "VENDOR", "ID", "PATH"}};
    for (const InstalledPlugin& plugin : plugins) rows.push_back(columnsOf(plugin));
    std::fputs(alignedRows(rows, "").c_str(), stdout);
  }
  std::vector<std::vector<std::string>> skipped;
  for (const FormatScan& scan : scans) {
    for (const SkippedPlugin& s : scan.skipped) skipped.push_back({s.format, s.path + ": " + s.reason});
  }
  if (!skipped.empty()) {
    std::printf("\nNot listed, no plug-in found in them:\n%s", alignedRows(skipped, "  ").c_str());
  }
  std::vector<std::vector<std::string>> searched;
  for (const FormatScan& scan : scans) searched.push_back({scan.format, joined(scan.folders, ", ")});
  std::printf("\nSearched:\n%s", alignedRows(searched, "  ").c_str());
}

// Unlike the table, empty fields stay empty strings here. A comma goes before an element when its
// list already has text, so none trails.
void printJson(const std::vector<FormatScan>& scans) {
  std::string plugins;
  std::string skipped;
  std::string folders;
  for (const FormatScan& scan : scans) {
    for (const InstalledPlugin& p : scan.plugins) {
      plugins += std::string(plugins.empty() ? "" : ",") + "\n    {\"format\": " + jsonString(p.format) +
                 ", \"name\": " + jsonString(p.name) + ", \"vendor\": " + jsonString(p.vendor) +
                 ", \"id\": " + jsonString(p.id) + ", \"path\": " + jsonString(p.path) + "}";
    }
    for (const SkippedPlugin& s : scan.skipped) {
      skipped += std::string(skipped.empty() ? "" : ",") + "\n    {\"format\": " + jsonString(s.format) +
                 ", \"path\": " + jsonString(s.path) + ", \"reason\": " + jsonString(s.reason) + "}";
    }
    std::string searched;
    for (const std::string& folder : scan.folders) {
      searched += std::string(searched.empty() ? "" : ", ") + jsonString(folder);
    }
    folders += std::string(folders.empty() ? "" : ",") + "\n    {\"format\": " + jsonString(scan.format) +
               ", \"searched\": [" + searched + "]}";
  }
  std::printf("{\n  \"plugins\": [%s\n  ],\n  \"skipped\": [%s\n  ],\n  \"folders\": [%s\n  ]\n}\n",
              plugins.c_str(), skipped.c_str(), folders.c_str());
}

}  // namespace

ProbeLimits listProbeLimits(double timeoutSeconds) {
  ProbeLimits limits;
  // Converted to whole milliseconds, the rest cut off: 1.5 becomes 1500, 0.0005 becomes 0.
  limits.timeout = std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000.0));
  // hardware_concurrency may return 0 when the count is unknown; at least one probe must run.
  limits.running = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return limits;
}

// Rows without headings; an empty list gives an empty string.
std::string pluginTable(const std::vector<InstalledPlugin>& plugins, const std::string& indent) {
  std::vector<std::vector<std::string>> rows;
  for (const InstalledPlugin& plugin : plugins) rows.push_back(columnsOf(plugin));
  return alignedRows(rows, indent);
}

void runList(const ListOptions& options) {
  std::vector<FormatScan> scans;
  for (const PluginScanner& scanner : pluginScanners()) {
    scans.push_back(scanPluginFormat(scanner, listProbeLimits(options.timeoutSeconds)));
  }
  if (options.json) {
    printJson(scans);
  } else {
    printText(scans);
  }
}
