#include "hosts/discovery/vst2_scan.h"

#include "formats/vst2/abi/vst2_abi.h"
#include "hosts/discovery/folder_walk.h"
#include "hosts/discovery/probe_answer.h"
#include "hosts/vst2/vst_host_error.h"
#include "hosts/vst2/vst_instance.h"
#include "hosts/vst2/vst_module.h"
#include "hosts/vst2/vst_report_texts.h"

namespace {

std::string textOf(const VstInstance& instance, VstInt32 opcode) {
  // Far beyond the conventions' 32 and 64 bytes, zero-filled: an effect that
  // overruns them still ends its text inside.
  return instance.readText(opcode, 0, 0, 1024, '\0').text();
}

// Runs in the child.
std::string describeModule(const std::string& path) {
  try {
    // Never unloaded: the child exits right after, and a module's unload
    // handlers are one more thing that could crash.
    const VstModule module(path, VstModule::Unload::kNever);
    const VstInstance instance(module);
    if (!instance.created()) return probeRefusal(instance.creationProblem());
    std::string name = textOf(instance, effGetEffectName);
    if (name.empty()) name = textOf(instance, effGetProductString);
    return probeAnswer({{name, textOf(instance, effGetVendorString),
                         uniqueIdText(instance.effect()->uniqueID), {}}});
  } catch (const VstHostError& error) {
    return probeRefusal(error.what());
  }
}

}  // namespace

void scanVst2Folders(const std::vector<std::string>& folders, const ProbeLimits& limits,
                     FormatScan& scan) {
  const std::vector<std::string> modules = entriesNamed(folders, ".so");
  const std::vector<ProbeOutcome> outcomes = runProbes(
      static_cast<int>(modules.size()),
      [&](int i) { return describeModule(modules[static_cast<std::size_t>(i)]); }, limits);
  addProbeOutcomes(modules, outcomes, limits, scan);
}
