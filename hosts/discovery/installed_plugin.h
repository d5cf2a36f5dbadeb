// What a scan of the plug-in folders finds: the plug-ins with what their
// format tells without running them as effects, and the files that looked
// like plug-ins but gave none.
#pragma once

#include <string>
#include <vector>

struct InstalledPlugin {
  std::string format;  // as the listing names it: "LV2", "VST 2.4", ...
  std::string path;    // the module file or the bundle folder
  // Empty when the plug-in does not tell.
  std::string name;
  std::string vendor;
  // VST 2.4: the unique ID's four characters; LV2: the URI; VST 3: the class
  // ID in hexadecimal; CLAP: the plug-in's ID.
  std::string id;
  // What chooses it among the plug-ins of its path (an LV2 bundle may hold
  // several); empty where a path is one plug-in.
  std::string uri;
};

struct SkippedPlugin {
  std::string format;
  std::string path;
  std::string reason;  // a sentence part: "crashed (signal 11)", ...
};

// One format's share of a scan.
struct FormatScan {
  std::string format;
  std::vector<std::string> folders;  // those searched, in order
  std::vector<InstalledPlugin> plugins;
  std::vector<SkippedPlugin> skipped;
};
