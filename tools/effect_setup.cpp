#include "tools/effect_setup.h"

#include <optional>
#include <vector>

#include "cli/text_match.h"
#include "cli/tool_error.h"
#include "presets/preset_file.h"
#include "presets/preset_transfer.h"

namespace {

std::string programNameOf(const EffectInstance& plugin, int index) { return plugin.programName(index); }
std::string parameterNameOf(const EffectInstance& plugin, int index) { return plugin.parameterName(index); }

// The listing that follows an unknown name, so the user can pick the right one.
std::string nameList(const EffectInstance& plugin, int count,
                     std::string (*nameOf)(const EffectInstance&, int)) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(i) + " " + quoted(trimBlanks(nameOf(plugin, i)));
  }
  return list;
}

std::optional<int> indexIn(const std::string& wanted, int count) {
  const std::optional<long long> number = parseCount(wanted);
  if (!number || *number >= count) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace

int findProgram(const EffectInstance& plugin, const std::string& wanted) {
  const int count = plugin.programCount();
  if (count <= 0) throw ToolError("the plug-in has no programs, so --program cannot be used");
  if (parseCount(wanted)) {
    if (const std::optional<int> index = indexIn(wanted, count)) return *index;
    throw ToolError("there is no program " + trimBlanks(wanted) + "; the programs are " +
                    nameList(plugin, count, programNameOf));
  }
  for (int i = 0; i < count; ++i) {
    if (sameNameLoosely(plugin.programName(i), wanted)) return i;
  }
  throw ToolError("unknown program " + quoted(trimBlanks(wanted)) + "; the programs are " +
                  nameList(plugin, count, programNameOf));
}

int findParameter(const EffectInstance& plugin, const std::string& wanted) {
  const int count = plugin.parameterCount();
  if (parseCount(wanted)) {
    if (const std::optional<int> index = indexIn(wanted, count)) return *index;
    throw ToolError("there is no parameter " + trimBlanks(wanted) + "; the parameters are " +
                    nameList(plugin, count, parameterNameOf));
  }
  for (int i = 0; i < count; ++i) {
    if (sameNameLoosely(plugin.parameterName(i), wanted)) return i;
  }
  throw ToolError("unknown parameter " + quoted(trimBlanks(wanted)) + "; the parameters are " +
                  nameList(plugin, count, parameterNameOf));
}

void prepareEffect(EffectInstance& plugin, const EffectSettings& settings, double sampleRate,
                   int blockSize) {
  std::optional<PresetFile> preset;
  VstEffect* presetTaker = nullptr;
  if (settings.presetPath) {
    preset = readPresetFile(*settings.presetPath);
    presetTaker = &presetCapable(plugin);
    checkPresetFits(*presetTaker, *preset, *settings.presetPath);
  }
  const bool bank = preset && preset->kind == PresetKind::kBank;
  // Names are resolved before anything changes, so a typo fails fast and the
  // effect sees only a complete set of settings. A bank brings program names
  // of its own, so --program is looked up in them once it is loaded.
  std::optional<int> program;
  if (settings.program && !bank) program = findProgram(plugin, *settings.program);
  std::vector<std::pair<int, float>> assignments;
  for (const ParameterAssignment& assignment : settings.assignments) {
    assignments.emplace_back(findParameter(plugin, assignment.name), assignment.value);
  }

  plugin.activate(sampleRate, blockSize);
  const int before = plugin.currentProgram();
  if (bank) {
    loadBank(*presetTaker, *preset);
    if (settings.program) {
      program = findProgram(plugin, *settings.program);
    } else {
      // A bank without a current program of its own leaves the one there was.
      program = preset->currentProgram.value_or(preset->opaque ? plugin.currentProgram() : before);
    }
  }
  if (plugin.programCount() > 0) plugin.selectProgram(program.value_or(before));
  if (preset && !bank) loadProgram(*presetTaker, *preset);
  for (const auto& [index, value] : assignments) plugin.setParameterValue(index, value);
}
