/*
 * Loads one effect, applies the user's settings and prints a report about it as text or JSON.
 * runInfo takes the report from the effect and adds the channel mapping and the threshold note;
 * the two formatting functions then work from the report alone and do not call the plug-in. Both
 * of them have an LV2 branch and a VST branch, so a field that both formats share has to be added
 * in each. The finished text is printed only after the effect has been destroyed.
 */
#include "tools/info_command.h"

#include <algorithm>
#include <cstdio>

#include "automation/automation_request.h"
#include "cli/json_text.h"
#include "cli/text_match.h"
#include "cli/tool_error.h"
#include "hosts/loader/effect_loader.h"
#include "hosts/vst2/vst_report_texts.h"
#include "tools/channel_plan.h"
#include "tools/effect_setup.h"
#include "tools/render_summary.h"

namespace {

// The sample rate and block size info prepares the effect with, so that texts
// that depend on the rate (an LFO rate in Hz) read as in a typical session.
constexpr double kInfoSampleRate = 44100.0;
constexpr int kInfoBlockSize = 512;

std::string padded(const std::string& text, std::size_t width) {
  // Text as wide as the column or wider comes back unchanged, with no blank after it, so callers
  // that need a gap must include it in the width.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The sign carries the answer: positive is yes, negative is no, and zero means the plug-in does
// not say.
const char* canDoWord(VstIntPtr answer) {
  if (answer > 0) return "yes";
  if (answer < 0) return "no";
  return "don't know";
}

std::string formatValue(float value) {
  char text[32];
  // A normalised value such as 0.5 becomes "0.5000", six characters, which leaves three blanks in
  // the table's column of nine.
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return text;
}

std::string joined(const std::vector<std::string>& words, const std::string& separator) {
  std::string out;
  // The separator goes before every word but the first, so one word stands alone and an empty list
  // gives an empty string.
  for (std::size_t i = 0; i < words.size(); ++i) out += (i > 0 ? separator : "") + words[i];
  return out;
}

std::string parametersAsJson(const PluginReport& report) {
  // Generic, so that integer and float members share one conversion to double.
  auto number = [](auto value) { return jsonNumber(static_cast<double>(value)); };
  std::vector<std::string> parameters;
  for (const PluginReport::Parameter& parameter : report.parameters) {
    parameters.push_back("    {\"index\": " + number(parameter.index) +
                         ", \"name\": " + jsonString(parameter.name) +
                         ", \"value\": " + number(parameter.value) +
                         ", \"display\": " + jsonString(parameter.display) +
                         ", \"label\": " + jsonString(parameter.label) + "}");
  }
  // The blanks here and in the entries are set for a field at the top level of the report. An
  // empty list becomes "[]" on one line.
  return parameters.empty() ? "[]" : "[\n" + joined(parameters, ",\n") + "\n  ]";
}

std::string programsAsJson(const PluginReport& report) {
  auto number = [](auto value) { return jsonNumber(static_cast<double>(value)); };
  std::vector<std::string> programs;
  for (const PluginReport::Program& program : report.programs) {
    programs.push_back("    {\"index\": " + number(program.index) +
                       ", \"name\": " + jsonString(program.name) + "}");
  }
  // Also used for the presets of an LV2 plug-in, which the report keeps in the same list.
  return programs.empty() ? "[]" : "[\n" + joined(programs, ",\n") + "\n  ]";
}

// All four keys are written even if a rule is empty, whereas the text report leaves empty rules
// out.
std::string channelsAsJson(const PluginReport& report) {
  return "{\"mono\": " + jsonString(report.channels.mono) +
         ", \"stereo\": " + jsonString(report.channels.stereo) +
         ", \"sidechain\": " + jsonString(report.channels.sidechain) +
         ", \"outputs\": " + jsonString(report.channels.outputs) + "}";
}

PluginReport::ChannelMapping describeChannels(const EffectInstance& plugin) {
  PluginReport::ChannelMapping mapping;
  try {
    // Both plans are made before the mapping is filled, so if planning either one throws, no
    // half-filled mapping is left.
    const ChannelPlan mono = planChannels(plugin.path(), plugin.inputCount(), plugin.outputCount(), 1, false);
    const ChannelPlan stereo = planChannels(plugin.path(), plugin.inputCount(), plugin.outputCount(), 2, false);
    mapping.mono = describePlan(mono);
    mapping.stereo = describePlan(stereo);
    mapping.sidechain = describeSidechain(stereo);
    mapping.outputs = describeExtraOutputs(stereo);
  } catch (const ToolError& refusal) {
    // A layout that render refuses is a finding to report, not a failure of info. The reason takes
    // the mono slot, and the other rules stay empty.
    mapping.mono = std::string("render refuses it: ") + refusal.what();
  }
  return mapping;
}

std::string thresholdNote(const EffectInstance& plugin) {
  // An effect without a sweep tally gets an empty note, and its trigger settings are not read.
  if (!plugin.sweepTally()) return {};
  const TriggerSettings triggers = readTriggerSettings(plugin);
  return triggers.threshold ? thresholdExplanation(*triggers.threshold) : std::string();
}

}  // namespace

std::string parameterTableText(const std::vector<PluginReport::Parameter>& parameters) {
  // The starting widths are the lengths of the headings "name" and "display", so the columns line
  // up under them even if every entry is shorter.
  std::size_t nameWidth = 4;
  std::size_t displayWidth = 7;
  for (const PluginReport::Parameter& parameter : parameters) {
    nameWidth = std::max(nameWidth, trimBlanks(parameter.name).size());
    displayWidth = std::max(displayWidth, trimBlanks(parameter.display).size());
  }
  // The heading "index" is five characters between two pairs of blanks, the same layout as the
  // number in each row. The extra 2 in the widths is the gap between columns.
  std::string out = "  index  " + padded("name", nameWidth + 2) + padded("value", 9) +
                    padded("display", displayWidth + 2) + "label\n";
  for (const PluginReport::Parameter& parameter : parameters) {
    std::string index = std::to_string(parameter.index);
    // Right-aligns the index in five characters: "12" gets three blanks in front. The min keeps
    // the unsigned subtraction from wrapping when an index has more than five digits.
    out += "  " + std::string(5 - std::min<std::size_t>(5, index.size()), ' ') + index + "  " +
           padded(trimBlanks(parameter.name), nameWidth + 2) +
           padded(formatValue(parameter.value), 9) +
           padded(trimBlanks(parameter.display), displayWidth + 2) + trimBlanks(parameter.label) +
           "\n";
  }
  return out;
}

std::string reportAsText(const PluginReport& report) {
  std::string out;
  // Values start 16 characters after the indent. A key of 16 or more characters gets no gap, so
  // longer keys must arrive already padded.
  auto line = [&out](const std::string& key, const std::string& value) {
    out += "  " + padded(key, 16) + value + "\n";
  };
  out += "plug-in " + report.pluginPath + "\n";
  // The presence of the lv2 part selects the branch; unique ID, flags, entry and canDo answers are
  // printed only for VST.
  if (report.lv2) {
    line("format", report.format);
    line("URI", report.lv2->uri);
    line("name", report.effectName);
    line("author", report.vendor);
    line("class", report.lv2->pluginClass);
    line("inputs/outputs", std::to_string(report.inputs) + " / " + std::to_string(report.outputs));
    line("latency", std::to_string(report.initialDelay) + " samples");
    line("requires", joined(report.lv2->requiredFeatures, ", "));
    // One line for each editor the bundle offers, so the key may repeat or be absent.
    for (const std::string& ui : report.lv2->uis) line("editor", ui);
  } else {
    line("effect name", report.effectName);
    line("vendor", report.vendor);
    line("product", report.product);
    line("vendor version", std::to_string(report.vendorVersion));
    line("unique ID", uniqueIdText(report.uniqueId));
    line("version", std::to_string(report.version));
    line("VST version", std::to_string(report.vstVersion));
    line("entry", report.entryName);
    line("category", categoryName(report.category) + " (" + std::to_string(report.category) + ")");
    line("inputs/outputs", std::to_string(report.inputs) + " / " + std::to_string(report.outputs));
    line("latency", std::to_string(report.initialDelay) + " samples");
    const std::vector<std::string> flags = flagNames(report.flags);
    line("flags", flags.empty() ? "none" : joined(flags, ", "));
    if (report.editorSize) {
      line("editor size", std::to_string(report.editorSize->width) + " x " +
                              std::to_string(report.editorSize->height));
    }

    out += "\ncanDo\n";
    for (const PluginReport::CanDoAnswer& answer : report.canDo) {
      // Padded to 30 here because canDo texts can exceed the 16 characters that line provides; its
      // own padding then adds nothing. The raw number follows the word, since answers other than 1
      // and -1 also occur.
      line(padded(answer.text, 30), std::string(canDoWord(answer.answer)) + " (" +
                                        std::to_string(answer.answer) + ")");
    }
  }

  out += "\nparameters (" + std::to_string(report.parameters.size()) + ")\n";
  out += parameterTableText(report.parameters);

  out += "\nchannels (what render does with a file)\n";
  for (const std::string& rule : {report.channels.mono, report.channels.stereo,
                                  report.channels.sidechain, report.channels.outputs}) {
    // After a refusal only the first rule has text, and the empty ones would print as blank lines.
    if (!rule.empty()) out += "  " + rule + "\n";
  }
  if (!report.thresholdNote.empty()) out += "\nThreshold\n  " + report.thresholdNote + "\n";

  // For LV2 the same list is headed as presets, and no current one is named.
  if (report.lv2) {
    out += "\npresets (" + std::to_string(report.programs.size()) + ")\n";
  } else {
    out += "\nprograms (" + std::to_string(report.programs.size()) + ", current " +
           std::to_string(report.currentProgram) + ")\n";
  }
  for (const PluginReport::Program& program : report.programs) {
    const std::string index = std::to_string(program.index);
    out += "  " + std::string(5 - std::min<std::size_t>(5, index.size()), ' ') + index + "  " +
           program.name + "\n";
  }
  // The form of render's automation files, beside the names and texts they use.
  out += "\nautomation (render --automate FILE.json)\n";
  const std::string schema = automationFileSchema();
  // Indents the schema line by line. For "a\nb" the first pass takes "a" and moves to 2; the
  // second finds no newline, so substr takes the rest and the loop ends. A newline at the very end
  // adds no blank line.
  for (std::size_t at = 0; at < schema.size();) {
    const std::size_t end = schema.find('\n', at);
    out += "  " + schema.substr(at, end - at) + "\n";
    at = end == std::string::npos ? schema.size() : end + 1;
  }
  return out;
}

std::string reportAsJson(const PluginReport& report) {
  std::string out = "{\n";
  // The fields are printed in the order of the calls. Only the final one may pass last, because
  // JSON allows no comma before the closing brace; a new field belongs before it.
  auto field = [&out](const std::string& key, const std::string& value, bool last = false) {
    out += "  " + jsonString(key) + ": " + value + (last ? "\n" : ",\n");
  };
  auto number = [](auto value) { return jsonNumber(static_cast<double>(value)); };
  field("plugin", jsonString(report.pluginPath));
  // This branch returns on its own, and some of its keys differ from the VST ones: "author" for
  // "vendor", "latency" for "initialDelay", "presets" for "programs". Changing a key affects
  // whoever reads the JSON.
  if (report.lv2) {
    std::vector<std::string> features;
    for (const std::string& f : report.lv2->requiredFeatures) features.push_back(jsonString(f));
    std::vector<std::string> uis;
    for (const std::string& ui : report.lv2->uis) uis.push_back(jsonString(ui));
    field("format", jsonString(report.format));
    field("uri", jsonString(report.lv2->uri));
    field("name", jsonString(report.effectName));
    field("author", jsonString(report.vendor));
    field("class", jsonString(report.lv2->pluginClass));
    field("inputs", number(report.inputs));
    field("outputs", number(report.outputs));
    field("latency", number(report.initialDelay));
    field("requiredFeatures", "[" + joined(features, ", ") + "]");
    field("editors", "[" + joined(uis, ", ") + "]");
    field("parameters", parametersAsJson(report));
    field("channels", channelsAsJson(report));
    // A missing note is null, so a reader need not treat an empty string as a special case.
    field("thresholdNote", report.thresholdNote.empty() ? "null" : jsonString(report.thresholdNote));
    field("presets", programsAsJson(report), true);
    return out + "}\n";
  }
  field("effectName", jsonString(report.effectName));
  field("vendor", jsonString(report.vendor));
  field("product", jsonString(report.product));
  field("vendorVersion", number(report.vendorVersion));
  // Written twice, as text and as the plain number under the next key.
  field("uniqueId", jsonString(uniqueIdText(report.uniqueId)));
  field("uniqueIdNumber", number(report.uniqueId));
  field("version", number(report.version));
  field("vstVersion", number(report.vstVersion));
  field("entry", jsonString(report.entryName));
  field("category", number(report.category));
  field("categoryName", jsonString(categoryName(report.category)));
  field("inputs", number(report.inputs));
  field("outputs", number(report.outputs));
  field("initialDelay", number(report.initialDelay));
  std::vector<std::string> flagTexts;
  for (const std::string& name : flagNames(report.flags)) flagTexts.push_back(jsonString(name));
  // The raw value stands beside the names, so a bit that flagNames does not name can still be
  // seen.
  field("flags", "{\"value\": " + number(report.flags) + ", \"names\": [" +
                     joined(flagTexts, ", ") + "]}");
  field("editor", report.editorSize ? "{\"width\": " + number(report.editorSize->width) +
                                          ", \"height\": " + number(report.editorSize->height) + "}"
                                    : "null");
  std::vector<std::string> answers;
  for (const PluginReport::CanDoAnswer& answer : report.canDo) {
    // Keyed by the canDo text, with the plug-in's raw number instead of the word used in the text
    // report.
    answers.push_back("    " + jsonString(answer.text) + ": " + number(answer.answer));
  }
  // With no answers this still gives a valid, empty object.
  field("canDo", "{\n" + joined(answers, ",\n") + "\n  }");
  field("parameters", parametersAsJson(report));
  field("channels", channelsAsJson(report));
  field("thresholdNote", report.thresholdNote.empty() ? "null" : jsonString(report.thresholdNote));
  field("currentProgram", number(report.currentProgram));
  field("programs", programsAsJson(report), true);
  return out + "}\n";
}

void runInfo(const InfoOptions& options) {
  // Declared outside the block so that it outlives the plug-in, which is destroyed at the closing
  // brace. Nothing is printed until every step has succeeded, so an exception leaves no partial
  // report on stdout.
  std::string text;
  {
    HostSetup setup;
    setup.sampleRate = kInfoSampleRate;
    setup.blockSize = kInfoBlockSize;
    const std::unique_ptr<EffectInstance> plugin = loadEffect(options.effect.pluginPath, setup, options.effect.uri);
    // Comes before report(), so the values shown include the preset, the program and the
    // assignments the user gave. The rate and block size match those given at loading.
    prepareEffect(*plugin, options.effect, kInfoSampleRate, kInfoBlockSize);
    PluginReport report = plugin->report();
    report.channels = describeChannels(*plugin);
    report.thresholdNote = thresholdNote(*plugin);
    // Deactivated after the last query and before the pointer destroys the instance; the
    // formatting below needs only the report.
    plugin->deactivate();
    text = options.json ? reportAsJson(report) : reportAsText(report);
  }
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}
