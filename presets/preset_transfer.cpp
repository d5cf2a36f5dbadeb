/*
 * Moves programs between preset files and a loaded VST 2.4 effect, in both directions. The
 * effect's program-chunks flag decides the form of a capture, and the file's opaque field the form
 * of a load. Loading expects checkPresetFits to have passed, because loadBank and loadProgram
 * compare no IDs or counts themselves. Value banks go through the effect's current program: it is
 * selected first, then named and filled, or read. Mismatches and unusable answers end in a
 * ToolError that names the plug-in's path.
 */
#include "presets/preset_transfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "cli/tool_error.h"
#include "hosts/vst2/vst_report_texts.h"

namespace {

// Hosts hand program names to effects in buffers of this size.
constexpr std::size_t kHostProgramNameBytes = 24;

// What the preset's chunk forms go through: index 0 is the bank, 1 the program.
constexpr VstInt32 kBankChunk = 0;
constexpr VstInt32 kProgramChunk = 1;

bool takesChunks(const AEffect& effect) { return (effect.flags & effFlagsProgramChunks) != 0; }

std::string idText(VstInt32 id) {
  const std::string text = uniqueIdText(id);
  return "'" + text + "'";
}

// effSetProgramName is sent without an index and names whichever program is current, so the wanted
// one must be selected beforehand. The buffer starts as zeros and takes at most 23 bytes, so its
// last byte stays the terminator; a 27-byte ASCII name from a file loses its last 4 bytes here.
void renameCurrentProgram(const VstEffect& plugin, const std::string& name) {
  std::array<char, kHostProgramNameBytes> buffer{};
  const std::string fitting = truncatedName(name, kHostProgramNameBytes - 1);
  std::memcpy(buffer.data(), fitting.data(), fitting.size());
  plugin.dispatch(effSetProgramName, 0, 0, buffer.data());
}

void giveChunk(const VstEffect& plugin, VstInt32 which, const std::vector<uint8_t>& chunk) {
  // The effect gets a copy of its own: the pointer is not const in the interface.
  std::vector<uint8_t> copy = chunk;
  plugin.dispatch(effSetChunk, which, static_cast<VstIntPtr>(copy.size()), copy.data());
}

// The effect puts the address of its data into the local pointer and returns the size. The bytes
// are copied into the result, which therefore does not depend on how long the effect keeps that
// memory.
std::vector<uint8_t> takeChunk(const VstEffect& plugin, VstInt32 which) {
  void* data = nullptr;
  const VstIntPtr size = plugin.dispatch(effGetChunk, which, 0, &data);
  if (size <= 0 || data == nullptr) {
    throw ToolError("the plug-in " + plugin.path() +
                    " keeps its programs in chunks but gave none when asked");
  }
  if (size > std::numeric_limits<int32_t>::max()) {
    throw ToolError("the plug-in " + plugin.path() + " gave a chunk of " + std::to_string(size) +
                    " bytes, more than a preset file can hold");
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  return {bytes, bytes + size};
}

}  // namespace

VstEffect& presetCapable(EffectInstance& plugin) {
  auto* vst = dynamic_cast<VstEffect*>(&plugin);
  if (vst == nullptr) {
    throw ToolError("preset files (.fxp, .fxb) hold VST 2.4 programs, and " + plugin.path() +
                    " is no VST 2.4 plug-in");
  }
  return *vst;
}

// No count is checked here: values[i] goes to parameter i, so the list must not be longer than the
// effect's parameters. For a file, checkPresetFits compares the two counts first.
void applyParameterValues(VstEffect& plugin, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    plugin.setParameterValue(static_cast<int>(i), values[i]);
  }
}

std::vector<float> currentParameterValues(const VstEffect& plugin) {
  const AEffect& effect = plugin.record();
  if (effect.getParameter == nullptr) {
    throw ToolError("the plug-in " + plugin.path() + " gives no parameter values");
  }
  std::vector<float> values;
  for (VstInt32 i = 0; i < effect.numParams; ++i) {
    const float value = plugin.parameterValue(i);
    if (!std::isfinite(value)) {
      throw ToolError("the plug-in " + plugin.path() + " reports a value that is not finite for "
                      "parameter " + std::to_string(i) + " (" + plugin.parameterName(i) +
                      "), which a preset file cannot hold");
    }
    values.push_back(value);
  }
  return values;
}

void checkPresetFits(const VstEffect& plugin, const PresetFile& preset,
                     const std::string& name) {
  const AEffect& effect = plugin.record();
  const std::string pluginName = "the plug-in " + plugin.path();
  if (preset.effectId != effect.uniqueID) {
    throw ToolError(name + " is for the effect " + idText(preset.effectId) + ", but " +
                    pluginName + " is " + idText(effect.uniqueID));
  }
  if (preset.opaque && !takesChunks(effect)) {
    throw ToolError(name + " holds an opaque chunk, but " + pluginName +
                    " does not keep its programs in chunks");
  }
  // A chunk is not split into values, so the parameter count in a chunk program's header is not
  // compared.
  const bool hasValues = !preset.opaque && !preset.programs.empty();
  if (hasValues && preset.parameterCount != effect.numParams) {
    throw ToolError(name + " holds " + std::to_string(preset.parameterCount) +
                    " parameter values, but " + pluginName + " has " +
                    std::to_string(effect.numParams) + " parameters");
  }
  // A bank may hold fewer programs than the effect: 8 fit an effect with 16, 17 do not. A negative
  // numPrograms counts as 0.
  if (preset.kind == PresetKind::kBank && preset.programCount > std::max(effect.numPrograms, 0)) {
    throw ToolError(name + " holds " + std::to_string(preset.programCount) + " programs, but " +
                    pluginName + " has " + std::to_string(effect.numPrograms));
  }
}

void loadBank(VstEffect& plugin, const PresetFile& bank) {
  if (bank.opaque) {
    giveChunk(plugin, kBankChunk, bank.chunk);
    return;
  }
  for (std::size_t i = 0; i < bank.programs.size(); ++i) {
    // Selecting comes first because the name and parameter calls carry no program index; in
    // another order they would change the program selected before.
    plugin.selectProgram(static_cast<int>(i));
    renameCurrentProgram(plugin, bank.programs[i].name);
    applyParameterValues(plugin, bank.programs[i].values);
  }
}

void loadProgram(VstEffect& plugin, const PresetFile& program) {
  if (program.opaque) {
    giveChunk(plugin, kProgramChunk, program.chunk);
    return;
  }
  if (program.programs.empty()) return;
  // An effect without programs has no program to name, but its parameters can still be set.
  if (plugin.programCount() > 0) renameCurrentProgram(plugin, program.programs[0].name);
  applyParameterValues(plugin, program.programs[0].values);
}

std::string presetProgramName(const VstEffect& plugin, VstInt32 index) {
  // Category -1: all programs, whatever categories the plug-in may keep.
  const auto [indexed, answered] = plugin.readText(effGetProgramNameIndexed, index, -1);
  if (answered != 0) return indexed;
  // This fallback ignores the index and names the current program, so a caller must have program
  // `index` selected, as capturePreset does.
  return plugin.readText(effGetProgramName).first;
}

PresetFile capturePreset(VstEffect& plugin, PresetKind kind) {
  const AEffect& effect = plugin.record();
  PresetFile preset;
  preset.kind = kind;
  preset.opaque = takesChunks(effect);
  preset.effectId = effect.uniqueID;
  preset.effectVersion = effect.version;
  // Read before the bank loop changes the selection, so that the loop's end can restore it.
  const auto current = static_cast<VstInt32>(plugin.dispatch(effGetProgram));

  if (kind == PresetKind::kProgram) {
    preset.parameterCount = effect.numParams;
    PresetProgram program;
    program.name = presetProgramName(plugin, current);
    if (preset.opaque) {
      preset.chunk = takeChunk(plugin, kProgramChunk);
    } else {
      program.values = currentParameterValues(plugin);
    }
    preset.programs.push_back(std::move(program));
    return preset;
  }

  // A chunk bank passes even without programs, since the chunk is its content; its programCount is
  // then 0.
  if (effect.numPrograms <= 0 && !preset.opaque) {
    throw ToolError("the plug-in " + plugin.path() +
                    " has no programs, so there is no bank to save; save its current settings "
                    "as a .fxp file");
  }
  preset.programCount = std::max(effect.numPrograms, 0);
  // With 16 programs, 0 to 15 are kept; another answer leaves currentProgram empty.
  if (current >= 0 && current < preset.programCount) preset.currentProgram = current;
  if (preset.opaque) {
    preset.chunk = takeChunk(plugin, kBankChunk);
    return preset;
  }
  preset.parameterCount = effect.numParams;
  for (VstInt32 i = 0; i < effect.numPrograms; ++i) {
    // Both the parameter values and the fallback name are read from the current program, so
    // program i must be selected before either.
    plugin.selectProgram(i);
    preset.programs.push_back({presetProgramName(plugin, i), currentParameterValues(plugin)});
  }
  if (preset.currentProgram) plugin.selectProgram(current);
  return preset;
}
