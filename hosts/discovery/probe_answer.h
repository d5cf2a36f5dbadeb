// What a probing child tells the scan: the plug-ins a module holds, or why it
// holds none, as text that crosses the pipe from the child; and the scan's
// reading of every child's outcome into listed and skipped entries.
#pragma once

#include <string>
#include <vector>

#include "hosts/discovery/child_probes.h"
#include "hosts/discovery/installed_plugin.h"

struct ProbedPlugin {
  std::string name;
  std::string vendor;
  std::string id;
  // What chooses it among the plug-ins of its module; empty for the only one.
  std::string uri;
};

// In the child.
std::string probeRefusal(const std::string& why);
std::string probeAnswer(const std::vector<ProbedPlugin>& plugins);

// In the parent: the outcome of probing modules[i] is outcomes[i].
void addProbeOutcomes(const std::vector<std::string>& modules,
                      const std::vector<ProbeOutcome>& outcomes, const ProbeLimits& limits,
                      FormatScan& scan);
