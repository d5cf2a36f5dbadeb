#include "tools/effect_setup.h"

#include <optional>
#include <vector>

#include "tools/preset_file.h"
#include "tools/preset_transfer.h"
#include "tools/text_match.h"
#include "tools/tool_error.h"

namespace {

// The listing that follows an unknown name, so the user can pick the right one.
std::string nameList(const PluginInstance& plugin, VstInt32 count,
                     std::string (*nameOf)(const PluginInstance&, VstInt32)) {
  std::string list;
  for (VstInt32 i = 0; i < count; ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(i) + " " + quoted(trimBlanks(nameOf(plugin, i)));
  }
  return list;
}

std::optional<VstInt32> indexIn(const std::string& wanted, VstInt32 count) {
  const std::optional<long long> number = parseCount(wanted);
  if (!number || *number >= count) return std::nullopt;
  return static_cast<VstInt32>(*number);
}

}  // namespace

std::string programName(const PluginInstance& plugin, VstInt32 index) {
  // Category -1: all programs, whatever categories the plug-in may keep.
  return plugin.readText(effGetProgramNameIndexed, index, -1).first;
}

std::string parameterName(const PluginInstance& plugin, VstInt32 index) {
  return plugin.readText(effGetParamName, index).first;
}

VstInt32 findProgram(const PluginInstance& plugin, const std::string& wanted) {
  const VstInt32 count = plugin.effect().numPrograms;
  if (count <= 0) throw ToolError("the plug-in has no programs, so --program cannot be used");
  if (parseCount(wanted)) {
    if (const std::optional<VstInt32> index = indexIn(wanted, count)) return *index;
    throw ToolError("there is no program " + trimBlanks(wanted) + "; the programs are " +
                    nameList(plugin, count, programName));
  }
  for (VstInt32 i = 0; i < count; ++i) {
    if (sameNameLoosely(programName(plugin, i), wanted)) return i;
  }
  throw ToolError("unknown program " + quoted(trimBlanks(wanted)) + "; the programs are " +
                  nameList(plugin, count, programName));
}

VstInt32 findParameter(const PluginInstance& plugin, const std::string& wanted) {
  const VstInt32 count = plugin.effect().numParams;
  if (parseCount(wanted)) {
    if (const std::optional<VstInt32> index = indexIn(wanted, count)) return *index;
    throw ToolError("there is no parameter " + trimBlanks(wanted) + "; the parameters are " +
                    nameList(plugin, count, parameterName));
  }
  for (VstInt32 i = 0; i < count; ++i) {
    if (sameNameLoosely(parameterName(plugin, i), wanted)) return i;
  }
  throw ToolError("unknown parameter " + quoted(trimBlanks(wanted)) + "; the parameters are " +
                  nameList(plugin, count, parameterName));
}

void selectProgram(const PluginInstance& plugin, VstInt32 index) {
  plugin.dispatch(effBeginSetProgram);
  plugin.dispatch(effSetProgram, 0, index);
  plugin.dispatch(effEndSetProgram);
}

void prepareEffect(const PluginInstance& plugin, const EffectSettings& settings, double sampleRate,
                   VstInt32 blockSize) {
  AEffect& effect = plugin.effect();
  std::optional<PresetFile> preset;
  if (settings.presetPath) {
    preset = readPresetFile(*settings.presetPath);
    checkPresetFits(plugin, *preset, *settings.presetPath);
  }
  const bool bank = preset && preset->kind == PresetKind::kBank;
  // Names are resolved before anything changes, so a typo fails fast and the
  // effect sees only a complete set of settings. A bank brings program names
  // of its own, so --program is looked up in them once it is loaded.
  std::optional<VstInt32> program;
  if (settings.program && !bank) program = findProgram(plugin, *settings.program);
  std::vector<std::pair<VstInt32, float>> assignments;
  for (const ParameterAssignment& assignment : settings.assignments) {
    assignments.emplace_back(findParameter(plugin, assignment.name), assignment.value);
  }

  plugin.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  plugin.dispatch(effSetBlockSize, 0, blockSize);
  plugin.dispatch(effMainsChanged, 0, 1);

  const auto before = static_cast<VstInt32>(plugin.dispatch(effGetProgram));
  if (bank) {
    loadBank(plugin, *preset);
    if (settings.program) {
      program = findProgram(plugin, *settings.program);
    } else {
      // A bank without a current program of its own leaves the one there was.
      program = preset->currentProgram.value_or(
          preset->opaque ? static_cast<VstInt32>(plugin.dispatch(effGetProgram)) : before);
    }
  }
  if (effect.numPrograms > 0) selectProgram(plugin, program.value_or(before));
  if (preset && !bank) loadProgram(plugin, *preset);
  if (effect.setParameter != nullptr) {
    for (const auto& [index, value] : assignments) effect.setParameter(&effect, index, value);
  }
}
