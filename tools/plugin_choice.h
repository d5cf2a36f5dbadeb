// --plugin takes a path or the name or ID of an installed plug-in: a name is
// looked up in the plug-ins `drovanelle list` finds.
#pragma once

#include <string>

struct ChosenPlugin {
  std::string path;
  std::string uri;  // chooses it among its bundle's plug-ins; empty for none
};

// Whether the text is taken as a path: it holds a '/' or names something
// that exists.
bool namesAPath(const std::string& text);

// The installed plug-in whose name or ID is the text, case ignored, else the
// one whose name contains it; "lv2:", "vst2:", "vst3:" or "clap:" in front
// keeps to that format. Where several formats have it, the first format of
// the discovery table wins. Throws UsageError naming the candidates when
// several plug-ins of that format match, and when none does.
ChosenPlugin chooseInstalledPlugin(const std::string& text);
