/*
 * Lists the .vst3 entries beneath the folders, runs describeBundle as the probe of each, and
 * passes the outcomes to addProbeOutcomes, which matches them to the bundles by index and fills
 * the scan.
 */
#include "hosts/discovery/vst3_scan.h"

#include "formats/vst3/abi/vst3_factory.h"
#include "hosts/discovery/folder_walk.h"
#include "hosts/discovery/probe_answer.h"
#include "hosts/vst3/vst3_host_error.h"
#include "hosts/vst3/vst3_module.h"
#include "hosts/vst3/vst3_preset_file.h"

namespace {

// Runs in the child.
std::string describeBundle(const std::string& path) {
  try {
    // Never unloaded: the child exits right after, and ModuleExit is one
    // more thing that could crash.
    const Vst3Module module(path, Vst3Module::Unload::kNever);
    std::vector<ProbedPlugin> plugins;
    for (const Vst3ClassInfo& c : module.classes()) {
      // Classes of other categories are passed over, so a module that holds nothing else ends in
      // the refusal below.
      if (c.category != vst3::kAudioEffectClass) continue;
      // A class that names no vendor takes the factory's.
      plugins.push_back({c.name, c.vendor.empty() ? module.factoryInfo().vendor : c.vendor,
                         uidToHex(c.cid), {}});
    }
    if (plugins.empty()) return probeRefusal("offers no audio effect class");
    // Counts audio effects, not classes: one effect beside one class of another category still
    // leaves uri empty.
    if (plugins.size() > 1)
      for (ProbedPlugin& p : plugins) p.uri = p.id;
    return probeAnswer(plugins);
  } catch (const Vst3HostError& error) {
    // Turned into text here, the error reaches the scan as the reason this bundle was skipped.
    return probeRefusal(error.what());
  }
}

}  // namespace

void scanVst3Folders(const std::vector<std::string>& folders, const ProbeLimits& limits,
                     FormatScan& scan) {
  const std::vector<std::string> bundles = entriesNamed(folders, ".vst3");
  const std::vector<ProbeOutcome> outcomes = runProbes(
      static_cast<int>(bundles.size()),
      [&](int i) { return describeBundle(bundles[static_cast<std::size_t>(i)]); }, limits);
  addProbeOutcomes(bundles, outcomes, limits, scan);
}
