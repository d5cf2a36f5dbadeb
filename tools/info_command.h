// `drovanelle info`: what a host learns about the plug-in, as plain text or
// as one JSON object for scripts.
#pragma once

#include <string>

#include "hosts/effect/plugin_report.h"
#include "tools/command_line.h"

// Throws ToolError; the report is written to standard output only once the
// plug-in has been read completely.
void runInfo(const InfoOptions& options);

std::string reportAsText(const PluginReport& report);
// The parameter rows of the text report: index, name, value, display, label.
std::string parameterTableText(const std::vector<PluginReport::Parameter>& parameters);
std::string reportAsJson(const PluginReport& report);
