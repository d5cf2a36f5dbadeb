/*
 * Lists the .clap entries beneath the folders, has runProbes call describeFile for each, and hands
 * the outcomes to addProbeOutcomes, which fills the scan. A child's result travels as text, so
 * describeFile turns its plug-ins and a ClapHostError alike into an answer string.
 */
#include "hosts/discovery/clap_scan.h"

#include "hosts/clap/clap_host_error.h"
#include "hosts/clap/clap_module.h"
#include "hosts/discovery/folder_walk.h"
#include "hosts/discovery/probe_answer.h"

namespace {

// Runs in the child.
std::string describeFile(const std::string& path) {
  try {
    // Never unloaded: the child exits right after, and deinit is one more
    // thing that could crash.
    const ClapModule module(path, ClapModule::Unload::kNever);
    std::vector<ProbedPlugin> plugins;
    for (const ClapPluginDescription& d : module.plugins()) plugins.push_back({d.name, d.vendor, d.id, {}});
    if (plugins.empty()) return probeRefusal("describes no plug-in");
    // A lone plug-in keeps an empty uri, as its path is enough to choose it; from two on, each
    // repeats its id there.
    if (plugins.size() > 1)
      for (ProbedPlugin& p : plugins) p.uri = p.id;
    return probeAnswer(plugins);
  } catch (const ClapHostError& error) {
    return probeRefusal(error.what());
  }
}

}  // namespace

void scanClapFolders(const std::vector<std::string>& folders, const ProbeLimits& limits,
                     FormatScan& scan) {
  const std::vector<std::string> files = entriesNamed(folders, ".clap");
  const std::vector<ProbeOutcome> outcomes = runProbes(
      static_cast<int>(files.size()),
      [&](int i) { return describeFile(files[static_cast<std::size_t>(i)]); }, limits);
  // Outcomes are paired with files by index, so both must keep their order.
  addProbeOutcomes(files, outcomes, limits, scan);
}
