/*
 * Saves a plug-in's state as a .vstpreset file, loads such a file into a plug-in, and prints what
 * one contains. Saving and showing load an instance of their own, prepare it and deactivate it
 * again, while loading works on the caller's instance. Preset errors become a ToolError naming the
 * path concerned, except where showing can go on without the plug-in's texts.
 */
#include "tools/vst3_preset_command.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli/tool_error.h"
#include "hosts/loader/effect_loader.h"
#include "hosts/vst3/vst3_effect.h"
#include "hosts/vst3/vst3_preset_file.h"
#include "tools/effect_setup.h"
#include "tools/info_command.h"
#include "tools/pending_output.h"

namespace {

// No audio is processed here; loading and preparing a plug-in simply need some rate and block
// size.
constexpr double kPresetSampleRate = 44100.0;
constexpr int kPresetBlockSize = 512;

HostSetup presetHostSetup() {
  HostSetup setup;
  setup.sampleRate = kPresetSampleRate;
  setup.blockSize = kPresetBlockSize;
  return setup;
}

Vst3Preset readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError("cannot read " + path);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return readVst3Preset(bytes);
  } catch (const Vst3PresetError& error) {
    throw ToolError(path + ": " + error.what());
  }
}

// Null when the instance is of another plug-in format; each caller decides what that means.
Vst3Effect* asVst3(EffectInstance& plugin) { return dynamic_cast<Vst3Effect*>(&plugin); }

std::string chunkName(const Vst3ChunkId& id) {
  std::string name;
  // isprint is undefined for negative values, hence the cast. A byte that cannot be printed, such
  // as zero, shows as a question mark.
  for (const char c : id) name += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  return name;
}

}  // namespace

// Goes by the name alone, ignoring case, without opening the file: "Lead.VSTPRESET" matches. A
// file called just ".vstpreset" does not, since std::filesystem sees no extension in it.
bool isVst3PresetPath(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".vstpreset";
}

void loadVst3PresetFile(EffectInstance& plugin, const std::string& path) {
  // Read before the plug-in's format is looked at, so an unreadable or malformed file is the error
  // reported first.
  const Vst3Preset preset = readFile(path);
  Vst3Effect* vst3 = asVst3(plugin);
  if (vst3 == nullptr)
    throw ToolError(path + " is a VST 3 preset; " + plugin.path() + " is no VST 3 plug-in");
  try {
    vst3->loadPreset(preset);
  } catch (const Vst3PresetError& error) {
    throw ToolError(path + ": " + error.what());
  }
}

void runVst3PresetSave(const PresetOptions& options) {
  // Checked before anything is loaded or written.
  if (namesSameFile(options.path, options.effect.pluginPath)) {
    throw ToolError("refusing to overwrite the plug-in " + options.effect.pluginPath);
  }
  std::vector<uint8_t> bytes;
  std::string classId;
  {
    // The instance lives only within this block, so it is gone before the file is written or
    // anything is printed; bytes and classId carry the result out.
    const std::unique_ptr<EffectInstance> plugin =
        loadEffect(options.effect.pluginPath, presetHostSetup(), options.effect.uri);
    Vst3Effect* vst3 = asVst3(*plugin);
    if (vst3 == nullptr)
      throw ToolError("a .vstpreset file holds a VST 3 plug-in's state; " +
                      options.effect.pluginPath + " is no VST 3 plug-in");
    // The requested settings go in first, because the preset captures the state as it is at that
    // moment.
    prepareEffect(*plugin, options.effect, kPresetSampleRate, kPresetBlockSize);
    try {
      const Vst3Preset preset = vst3->preset();
      // The whole preset is built in memory, so a plug-in that fails here leaves no output begun.
      bytes = writeVst3Preset(preset);
      classId = uidToHex(preset.classId);
    } catch (const Vst3PresetError& error) {
      throw ToolError(options.effect.pluginPath + ": " + error.what());
    }
    plugin->deactivate();
  }
  PendingOutput output(options.path);
  const int descriptor = output.takeDescriptor();
  std::FILE* file = fdopen(descriptor, "wb");
  // fwrite may only fill a buffer, so a full disk can first show at fclose; its result counts as
  // much as the number of bytes written.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    throw ToolError("cannot write " + options.path);
  }
  // Reached only after the stream has been written and closed without error.
  output.commit();
  std::printf("saved %s: VST 3 preset for class %s\n", options.path.c_str(), classId.c_str());
  std::fflush(stdout);
}

void runVst3PresetShow(const PresetOptions& options) {
  // Class ID and chunks come from the file alone, so they can be listed whatever plug-in is given.
  const Vst3Preset preset = readFile(options.path);
  std::string out = options.path + ": VST 3 preset\n";
  out += "  class ID         " + uidToHex(preset.classId) + "\n";
  for (const Vst3PresetChunk& chunk : preset.chunks)
    out += "  chunk " + chunkName(chunk.id) + "       " + std::to_string(chunk.data.size()) + " bytes\n";
  {
    const std::unique_ptr<EffectInstance> plugin =
        loadEffect(options.effect.pluginPath, presetHostSetup(), options.effect.uri);
    Vst3Effect* vst3 = asVst3(*plugin);
    if (vst3 == nullptr) {
      out += "  the plug-in's texts are not shown: " + options.effect.pluginPath +
             " is no VST 3 plug-in (give one with --plugin)\n";
    } else {
      // Only the path is taken over, so other settings given for the effect do not alter the texts
      // shown.
      EffectSettings plain;
      plain.pluginPath = options.effect.pluginPath;
      prepareEffect(*plugin, plain, kPresetSampleRate, kPresetBlockSize);
      try {
        vst3->loadPreset(preset);
        // Must follow loadPreset, as the report is meant to show the plug-in with the preset in
        // place.
        const PluginReport report = plugin->report();
        out += "  texts from the plug-in " + plugin->path() + " (" + report.effectName + ")\n";
        // An index outside the program list, such as -1, leaves the program line out.
        if (report.currentProgram >= 0 && report.currentProgram < static_cast<intptr_t>(report.programs.size()))
          out += "\nprogram \"" + report.programs[static_cast<std::size_t>(report.currentProgram)].name + "\"\n";
        out += parameterTableText(report.parameters);
      } catch (const Vst3PresetError& error) {
        // A preset the plug-in rejects costs only the texts; what was gathered from the file is
        // still printed.
        out += "  the plug-in's texts are not shown: " + std::string(error.what()) + "\n";
      }
      plugin->deactivate();
    }
  }
  // Printed in one piece, after the plug-in has been destroyed.
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}
