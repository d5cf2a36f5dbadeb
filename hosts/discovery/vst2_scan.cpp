#include "hosts/discovery/vst2_scan.h"

#include <filesystem>

#include "formats/vst2/abi/vst2_abi.h"
#include "hosts/discovery/folder_walk.h"
#include "hosts/vst2/vst_host_error.h"
#include "hosts/vst2/vst_instance.h"
#include "hosts/vst2/vst_module.h"
#include "hosts/vst2/vst_report_texts.h"

namespace {

// The child's answer: "+" and the fields one a line, or "-" and why the
// module is no plug-in.
constexpr char kFieldEnd = '\n';

std::string oneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

std::string textOf(const VstInstance& instance, VstInt32 opcode) {
  // Far beyond the conventions' 32 and 64 bytes, zero-filled: an effect that
  // overruns them still ends its text inside.
  return oneLine(instance.readText(opcode, 0, 0, 1024, '\0').text());
}

std::string refusal(const std::string& why) {
  std::string answer = oneLine(why);
  answer.insert(answer.begin(), '-');
  return answer;
}

// Runs in the child.
std::string describeModule(const std::string& path) {
  try {
    // Never unloaded: the child exits right after, and a module's unload
    // handlers are one more thing that could crash.
    const VstModule module(path, VstModule::Unload::kNever);
    const VstInstance instance(module);
    if (!instance.created()) return refusal(instance.creationProblem());
    std::string name = textOf(instance, effGetEffectName);
    if (name.empty()) name = textOf(instance, effGetProductString);
    std::string answer = "+";
    for (const std::string& field :
         {name, textOf(instance, effGetVendorString), uniqueIdText(instance.effect()->uniqueID)}) {
      answer.append(field).push_back(kFieldEnd);
    }
    return answer;
  } catch (const VstHostError& error) {
    return refusal(error.what());
  }
}

std::vector<std::string> fieldsOf(const std::string& answer) {
  std::vector<std::string> fields;
  std::size_t start = 1;
  while (start < answer.size()) {
    const std::size_t end = answer.find(kFieldEnd, start);
    if (end == std::string::npos) break;
    fields.push_back(answer.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace

void scanVst2Folders(const std::vector<std::string>& folders, const ProbeLimits& limits,
                     FormatScan& scan) {
  const std::vector<std::string> modules = entriesNamed(folders, ".so");
  const std::vector<ProbeOutcome> outcomes = runProbes(
      static_cast<int>(modules.size()),
      [&](int i) { return describeModule(modules[static_cast<std::size_t>(i)]); }, limits);
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const ProbeOutcome& outcome = outcomes[i];
    const std::string& path = modules[i];
    if (outcome.end != ProbeOutcome::End::kFinished) {
      scan.skipped.push_back({scan.format, path, describeProbeEnd(outcome, limits) + " when opened"});
    } else if (outcome.output.rfind('-', 0) == 0) {
      scan.skipped.push_back({scan.format, path, outcome.output.substr(1)});
    } else if (const std::vector<std::string> fields = fieldsOf(outcome.output); fields.size() == 3) {
      std::string name = fields[0];
      // Hosts show a module that names nothing by its file's name.
      if (name.empty()) name = std::filesystem::path(path).stem().string();
      scan.plugins.push_back({scan.format, path, name, fields[1], fields[2], true, {}});
    } else {
      scan.skipped.push_back({scan.format, path, "gave an incomplete answer when opened"});
    }
  }
}
