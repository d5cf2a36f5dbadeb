// The Turtle files of the bundle, written from the parameter catalogue and the
// factory programs so that the description cannot drift from the code.
#pragma once

#include <string>

struct BundleNames {
  std::string dspBinary;
  // Empty: the bundle has no editor.
  std::string uiBinary;
  int minorVersion = 0;
  int microVersion = 0;
};

// manifest.ttl: what a host reads to list the plug-in, its editor and presets.
std::string manifestTurtle(const BundleNames& names);
// drovanelle.ttl: the plug-in, its ports and features.
std::string pluginTurtle(const BundleNames& names);
// presets.ttl: the eight factory programs.
std::string presetsTurtle();
// drovanelle_ui.ttl: the editor.
std::string uiTurtle(const BundleNames& names);

// File names inside the bundle.
constexpr char kManifestFile[] = "manifest.ttl";
constexpr char kPluginFile[] = "drovanelle.ttl";
constexpr char kPresetsFile[] = "presets.ttl";
constexpr char kUiFile[] = "drovanelle_ui.ttl";
