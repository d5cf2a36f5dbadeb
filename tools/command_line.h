// What the user asked for on the command line, checked as far as it can be
// without the plug-in (names of parameters and programs are resolved later).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/host_transport.h"

enum class SampleFormat { kFloat, kPcm24, kPcm16 };

struct ParameterAssignment {
  std::string name;  // as typed: a parameter name or an index
  float value = 0.0f;
};

// Settings that both commands apply to the effect before they use it.
struct EffectSettings {
  std::string pluginPath;
  // The plug-in of an LV2 bundle that holds several; empty: its only one.
  std::string uri;
  std::optional<std::string> program;  // as typed: a number or a program name
  std::vector<ParameterAssignment> assignments;
};

struct RenderOptions {
  EffectSettings effect;
  std::optional<std::string> inputPath;  // none: the built-in demo loop
  std::string outputPath;
  std::optional<SampleFormat> format;  // none: the input's
  int blockSize = 512;
  double tailSeconds = 0.0;
  TransportSettings transport;
  bool hostTime = true;
  std::optional<std::string> midiPath;
  std::optional<std::string> editorPngPath;
  bool quiet = false;
};

struct InfoOptions {
  EffectSettings effect;
  bool json = false;
};

struct Command {
  enum class Kind { kHelp, kRender, kInfo };
  Kind kind = Kind::kHelp;
  RenderOptions render;
  InfoOptions info;
};

// Throws UsageError with a sentence naming the offending argument.
Command parseCommandLine(int argc, const char* const* argv, const std::string& defaultPluginPath);

std::string helpText(const std::string& defaultPluginPath);
