// What the user asked for on the command line, checked as far as it can be
// without the plug-in (names of parameters and programs are resolved later).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "automation/automation_request.h"
#include "tools/host_transport.h"
#include "tools/list_command.h"

enum class SampleFormat { kFloat, kPcm24, kPcm16 };

struct ParameterAssignment {
  std::string name;  // as typed: a parameter name or an index
  // A normalised number, or a text the plug-in shows for a value.
  AutomationValue value;
  std::string written;  // NAME=VALUE as typed, for messages
};

// Settings that render, info and preset save apply to the effect before they use it.
struct EffectSettings {
  std::string pluginPath;
  // The plug-in of an LV2 bundle that holds several; empty: its only one.
  std::string uri;
  std::optional<std::string> presetPath;  // a .fxp or .fxb file, loaded first
  std::optional<std::string> program;  // as typed: a number or a program name
  std::vector<ParameterAssignment> assignments;
};

// How a render maps its files onto effects that are not two-in, two-out.
struct ChannelOptions {
  // Into the effect's side-chain inputs, when it has them.
  std::optional<std::string> sidechainPath;
  // Every output of an effect with more than two, not only the first two.
  bool allOutputs = false;
};

// One effect of a render's chain: its settings and its automation.
struct ChainEffect {
  EffectSettings settings;
  std::vector<LaneRequest> automation;
};

struct RenderOptions {
  // The effects in the order the audio passes them; never empty.
  std::vector<ChainEffect> chain;
  std::optional<std::string> inputPath;  // none: the built-in demo loop
  std::string outputPath;
  std::optional<SampleFormat> format;  // none: the input's
  int blockSize = 512;
  double tailSeconds = 0.0;
  TransportSettings transport;
  bool hostTime = true;
  std::optional<std::string> midiPath;
  std::optional<std::string> editorPngPath;
  // The scale the editor picture is drawn at.
  double editorScale = 1.0;
  bool quiet = false;
  ChannelOptions channels;
  // The most frames a ramp's change may land late.
  int automationStep = 32;
  // The length of an instrument's render; none: the MIDI file's and the tail.
  std::optional<double> seconds;
};

// render IN1 IN2 ... --out-dir DIR: every input rendered on its own with the
// same settings, into DIR.
struct BatchOptions {
  RenderOptions render;  // the shared settings; no input, no output, no picture
  std::vector<std::string> inputs;
  std::string outputDirectory;
  std::string suffix;       // between an input's name and its extension
  std::optional<int> jobs;  // renders at a time; none: one per core
};

struct InfoOptions {
  EffectSettings effect;
  bool json = false;
};

// preset save FILE.fxp|FILE.fxb and preset show FILE.
struct PresetOptions {
  enum class Action { kSave, kShow };
  Action action = Action::kShow;
  std::string path;
  EffectSettings effect;  // show uses only the plug-in
};

struct Command {
  enum class Kind { kHelp, kRender, kBatchRender, kInfo, kPreset, kList };
  Kind kind = Kind::kHelp;
  RenderOptions render;
  BatchOptions batch;
  InfoOptions info;
  PresetOptions preset;
  ListOptions list;
};

// Throws UsageError with a sentence naming the offending argument. A
// --plugin that names no file is looked up among the installed plug-ins.
Command parseCommandLine(int argc, const char* const* argv, const std::string& defaultPluginPath);

std::string helpText(const std::string& defaultPluginPath);
