/*
 * Saves an effect's state as a preset file and prints what such a file holds. Saving loads and
 * prepares the effect, captures the preset, unloads the effect and then writes the bytes through a
 * PendingOutput. Showing reads the file first and then tries it on the effect, which supplies the
 * parameter names and texts if the preset fits; otherwise the report falls back to what the file
 * says by itself. In both commands the effect lives in an inner block that ends before the result
 * is printed, because a loaded effect diverts standard output.
 */
#include "tools/preset_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/text_match.h"
#include "cli/tool_error.h"
#include "hosts/effect/plugin_report.h"
#include "hosts/loader/effect_loader.h"
#include "hosts/vst2/vst_report_texts.h"
#include "presets/preset_file.h"
#include "presets/preset_transfer.h"
#include "tools/effect_setup.h"
#include "tools/info_command.h"
#include "tools/pending_output.h"

namespace {

// The rate and block size the effect is prepared with; parameter values and
// their texts do not depend on them.
constexpr double kPresetSampleRate = 44100.0;
constexpr int kPresetBlockSize = 512;

HostSetup presetHostSetup() {
  HostSetup setup;
  setup.sampleRate = kPresetSampleRate;
  setup.blockSize = kPresetBlockSize;
  return setup;
}

// A name from a file may hold anything; control characters would steer the
// terminal instead of showing.
std::string printable(const std::string& text) {
  std::string shown = text;
  for (char& c : shown) {
    // Without the cast, bytes from 0x80 up, as in UTF-8 letters, could count as negative and turn
    // into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

std::string idWithNumber(int32_t id) {
  const std::string text = uniqueIdText(id);
  return "'" + text + "' (" + std::to_string(id) + ")";
}

// Takes over the descriptor and closes it on success and on failure alike. The path serves only
// the messages: they name the destination, though the bytes go to the temporary file.
void writeWhole(int descriptor, const std::vector<uint8_t>& bytes, const std::string& path) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than offered: if 4096 of 10000 go out, the next round offers the
    // 5904 left, starting at byte 4096.
    const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // Kept before close, which may set errno itself.
      const std::string reason = std::strerror(errno);
      close(descriptor);
      throw ToolError("cannot write " + path + ": " + reason);
    }
    written += static_cast<std::size_t>(count);
  }
  // A delayed write error may show only at close, so its result must be known before the caller
  // renames the file into place.
  if (close(descriptor) != 0) throw ToolError("cannot write " + path + ": " + std::strerror(errno));
}

std::string savedSummary(const PresetFile& preset) {
  std::string summary = presetDescription(preset) + ", for " + idWithNumber(preset.effectId);
  if (preset.kind == PresetKind::kProgram) {
    summary += ": " + quoted(printable(preset.programs.front().name));
  } else if (preset.currentProgram) {
    summary += ", current program " + std::to_string(*preset.currentProgram);
  }
  return summary;
}

// The parameters of the effect's current state, with the given values shown
// beside the effect's texts for them.
std::vector<PluginReport::Parameter> effectParameters(const VstEffect& plugin,
                                                      const std::vector<float>& values) {
  std::vector<PluginReport::Parameter> parameters;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto index = static_cast<VstInt32>(i);
    parameters.push_back({index, plugin.parameterName(index), values[i],
                          plugin.readText(effGetParamDisplay, index).first,
                          plugin.readText(effGetParamLabel, index).first});
  }
  return parameters;
}

std::string bareValues(const std::vector<float>& values) {
  std::string out = "  index  value\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "  %5zu  %.4f\n", i, static_cast<double>(values[i]));
    out += line;
  }
  return out;
}

std::string programHeading(std::size_t index, const std::string& name, bool bank) {
  std::string heading = "\nprogram ";
  if (bank) heading += std::to_string(index) + " ";
  return heading + quoted(printable(name)) + "\n";
}

// Without the file's effect, its values say what they are by index only.
std::string bareProgramsText(const PresetFile& preset, const std::string& reason) {
  std::string out = "  the plug-in's texts are not shown: " + reason + "\n";
  const bool bank = preset.kind == PresetKind::kBank;
  for (std::size_t i = 0; i < preset.programs.size(); ++i) {
    out += programHeading(i, preset.programs[i].name, bank);
    // An opaque preset has its state in a chunk, so there are no values to list and the heading
    // stands alone.
    if (!preset.opaque) out += bareValues(preset.programs[i].values);
  }
  return out;
}

// Each program's values as the file holds them, with the texts the effect
// shows for them once they are set.
std::string valueProgramsText(const PresetFile& preset, VstEffect& plugin) {
  std::string out;
  for (std::size_t i = 0; i < preset.programs.size(); ++i) {
    const PresetProgram& program = preset.programs[i];
    // All programs go through the same effect, one over the other, so its texts have to be read
    // before the next round sets new values. The numbers printed beside them are the file's own.
    applyParameterValues(plugin, program.values);
    out += programHeading(i, program.name, preset.kind == PresetKind::kBank) +
           parameterTableText(effectParameters(plugin, program.values));
  }
  return out;
}

// A chunk says nothing by itself: the effect takes it, and its programs are
// read back as a host would show them.
std::string chunkProgramsText(const PresetFile& preset, VstEffect& plugin) {
  if (preset.kind == PresetKind::kProgram) {
    loadProgram(plugin, preset);
    // The values come from the effect after loading, since the file holds only the chunk.
    return programHeading(0, preset.programs.front().name, false) +
           parameterTableText(effectParameters(plugin, currentParameterValues(plugin)));
  }
  loadBank(plugin, preset);
  std::string out;
  for (VstInt32 i = 0; i < preset.programCount; ++i) {
    // Names, values and texts are read from the selected program, so the selection has to come
    // before them in each round.
    plugin.selectProgram(i);
    out += programHeading(static_cast<std::size_t>(i), presetProgramName(plugin, i), true) +
           parameterTableText(effectParameters(plugin, currentParameterValues(plugin)));
  }
  return out;
}

std::string programsText(const PresetFile& preset, VstEffect& plugin,
                         const std::string& path) {
  // Only the check stands inside the try. A preset that does not fit still gets a report, with the
  // reason in it, while a ToolError thrown later, when the preset is applied, goes on to the
  // caller.
  try {
    checkPresetFits(plugin, preset, path);
  } catch (const ToolError& error) {
    return bareProgramsText(preset, error.what());
  }
  const AEffect& effect = plugin.record();
  std::string out = "  texts from the plug-in " + plugin.path() + " (" +
                    printable(plugin.readText(effGetEffectName).first) + ")\n";
  if (preset.effectVersion != effect.version) {
    out += "  saved by version " + std::to_string(preset.effectVersion) +
           " of the effect; the plug-in is version " + std::to_string(effect.version) + "\n";
  }
  return out + (preset.opaque ? chunkProgramsText(preset, plugin) : valueProgramsText(preset, plugin));
}

}  // namespace

void runPresetSave(const PresetOptions& options) {
  // The name decides between program and bank, and both checks on the paths come before the effect
  // is loaded, so a wrong name costs no loading.
  const std::optional<PresetKind> kind = presetKindForName(options.path);
  if (!kind) throw ToolError("preset save writes a .fxp or .fxb file, not " + options.path);
  if (namesSameFile(options.path, options.effect.pluginPath)) {
    throw ToolError("refusing to overwrite the plug-in " + options.effect.pluginPath);
  }
  // Declared outside the block so that the captured preset outlives the effect.
  PresetFile preset;
  {
    const std::unique_ptr<EffectInstance> plugin = loadEffect(options.effect.pluginPath, presetHostSetup(), options.effect.uri);
    VstEffect& vst = presetCapable(*plugin);
    prepareEffect(vst, options.effect, kPresetSampleRate, kPresetBlockSize);
    preset = capturePreset(vst, *kind);
    vst.deactivate();
  }
  const std::vector<uint8_t> bytes = serializePresetFile(preset);
  // The temporary file is created only once the bytes are complete. If writing throws, the
  // destructor removes it and the old destination stays as it was.
  PendingOutput output(options.path);
  writeWhole(output.takeDescriptor(), bytes, options.path);
  output.commit();
  std::printf("saved %s: %s\n", options.path.c_str(), savedSummary(preset).c_str());
  std::fflush(stdout);
}

void runPresetShow(const PresetOptions& options) {
  // Read before the effect is loaded: a broken file throws here, with nothing printed.
  const PresetFile preset = readPresetFile(options.path);
  std::string out = options.path + ": " + presetDescription(preset) + "\n";
  out += "  format version   " + std::to_string(preset.formatVersion) + "\n";
  out += "  effect ID        " + idWithNumber(preset.effectId) + "\n";
  out += "  effect version   " + std::to_string(preset.effectVersion) + "\n";
  if (preset.currentProgram) {
    out += "  current program  " + std::to_string(*preset.currentProgram) + "\n";
  }
  {
    const std::unique_ptr<EffectInstance> plugin = loadEffect(options.effect.pluginPath, presetHostSetup(), options.effect.uri);
    // Only the path is copied. Other settings in the options stay at their defaults, so they do
    // not mix with the state that the preset brings.
    EffectSettings plain;
    plain.pluginPath = options.effect.pluginPath;
    prepareEffect(*plugin, plain, kPresetSampleRate, kPresetBlockSize);
    out += programsText(preset, presetCapable(*plugin), options.path);
    plugin->deactivate();
  }
  // The report is gathered in one string and printed after the effect is gone, so an error on the
  // way leaves no partial output.
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}
