/*
 * Turns what the user typed into program numbers, parameter indices and values, and puts a loaded
 * effect into the state a command needs. prepareEffect reads and checks the preset and resolves
 * names first, then activates the effect, loads a bank, selects the program, loads a
 * single-program preset and sets the parameters. That order matters because a later step can
 * overwrite what an earlier one set. Values given as text go through ParameterTexts, which gets a
 * way to create an instance of its own.
 */
#include "tools/effect_setup.h"

#include <optional>
#include <vector>

#include "cli/text_match.h"
#include "cli/tool_error.h"
#include "hosts/loader/effect_loader.h"
#include "presets/preset_file.h"
#include "presets/preset_transfer.h"

namespace {

// Free functions of one signature, so that nameList can take either as a plain function pointer.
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
  // Compared as long long before narrowing, so a huge number cannot wrap into a valid index. With
  // a count of 4, "3" gives 3 and "4" gives nullopt.
  if (!number || *number >= count) return std::nullopt;
  return static_cast<int>(*number);
}

// The normalised value an assignment gives the parameter.
float assignedValue(const EffectInstance& plugin, int index, const ParameterAssignment& assignment,
                    ParameterTexts& texts) {
  if (assignment.value.number) return static_cast<float>(*assignment.value.number);
  std::vector<std::string> accepted;
  if (const std::optional<float> value = texts.valueOf(index, assignment.value.text, accepted)) return *value;
  const std::string name = quoted(trimBlanks(plugin.parameterName(index)));
  // The lookup also fills the list of accepted texts; if that stays empty, there is nothing to
  // offer and the message asks for a number instead.
  if (accepted.empty()) {
    throw UsageError("the value in --set " + quoted(assignment.written) + " is not a number, and " +
                     name + " shows no texts to choose from; give a number from 0 to 1");
  }
  std::string list;
  for (const std::string& text : accepted) list += (list.empty() ? "" : ", ") + quoted(text);
  throw UsageError("the value in --set " + quoted(assignment.written) + " is no value of " + name +
                   "; it takes " + list + " (or a number from 0 to 1)");
}

}  // namespace

ParameterTexts textsOfPlugin(const EffectSettings& settings, double sampleRate, int blockSize) {
  // The settings are captured by value because the function may be called after textsOfPlugin has
  // returned, when a reference could dangle.
  return ParameterTexts([settings, sampleRate, blockSize] {
    HostSetup setup;
    setup.sampleRate = sampleRate;
    setup.blockSize = blockSize;
    std::unique_ptr<EffectInstance> probe = loadEffect(settings.pluginPath, setup, settings.uri);
    probe->activate(sampleRate, blockSize);
    return probe;
  });
}

int findProgram(const EffectInstance& plugin, const std::string& wanted) {
  const int count = plugin.programCount();
  if (count <= 0) throw ToolError("the plug-in has no programs, so --program cannot be used");
  // Text that reads as a number is never tried as a name, so a program called "3" is reached only
  // by its index. Among programs with the same name the first one wins.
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

std::optional<int> parameterIndex(const EffectInstance& plugin, const std::string& wanted) {
  const int count = plugin.parameterCount();
  // A number out of range ends here with nullopt; the names are not searched for it.
  if (parseCount(wanted)) return indexIn(wanted, count);
  for (int i = 0; i < count; ++i) {
    if (sameNameLoosely(plugin.parameterName(i), wanted)) return i;
  }
  return std::nullopt;
}

int findParameter(const EffectInstance& plugin, const std::string& wanted) {
  const int count = plugin.parameterCount();
  if (const std::optional<int> index = parameterIndex(plugin, wanted)) return *index;
  // The search has already failed; this only picks the message that fits a number or a name.
  if (parseCount(wanted)) {
    throw ToolError("there is no parameter " + trimBlanks(wanted) + "; the parameters are " +
                    nameList(plugin, count, parameterNameOf));
  }
  throw ToolError("unknown parameter " + quoted(trimBlanks(wanted)) + "; the parameters are " +
                  nameList(plugin, count, parameterNameOf));
}

void prepareEffect(EffectInstance& plugin, const EffectSettings& settings, double sampleRate,
                   int blockSize) {
  ParameterTexts texts = textsOfPlugin(settings, sampleRate, blockSize);
  prepareEffect(plugin, settings, sampleRate, blockSize, texts);
}

void prepareEffect(EffectInstance& plugin, const EffectSettings& settings, double sampleRate,
                   int blockSize, ParameterTexts& texts) {
  std::optional<PresetFile> preset;
  VstEffect* presetTaker = nullptr;
  if (settings.presetPath) {
    preset = readPresetFile(*settings.presetPath);
    // Set exactly when a preset was read, which is what the dereferences further down depend on.
    // The check runs before activation, so a preset that does not fit stops the call before the
    // effect's state is changed.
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
    const int index = findParameter(plugin, assignment.name);
    assignments.emplace_back(index, assignedValue(plugin, index, assignment, texts));
  }

  plugin.activate(sampleRate, blockSize);
  // Read before a bank is loaded, since loading may change the current program.
  const int before = plugin.currentProgram();
  if (bank) {
    loadBank(*presetTaker, *preset);
    // An explicit --program beats the bank's own choice. Without either, an opaque bank keeps the
    // program the effect reports after loading, and any other bank goes back to the one from
    // before.
    if (settings.program) {
      program = findProgram(plugin, *settings.program);
    } else {
      // A bank without a current program of its own leaves the one there was.
      program = preset->currentProgram.value_or(preset->opaque ? plugin.currentProgram() : before);
    }
  }
  // Runs even if the program stays the same; an effect without programs is left alone.
  if (plugin.programCount() > 0) plugin.selectProgram(program.value_or(before));
  // Must follow the selection, so that the preset lands in the chosen program and is not replaced
  // by it.
  if (preset && !bank) loadProgram(*presetTaker, *preset);
  // Last, so that --set overrides the program and the preset. A parameter assigned twice is set
  // twice, and the later value stays.
  for (const auto& [index, value] : assignments) plugin.setParameterValue(index, value);
}
