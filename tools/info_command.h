// `drovanelle info`: what a host learns about the plug-in, as plain text or
// as one JSON object for scripts.
#pragma once

#include <string>

#include "tools/command_line.h"
#include "tools/plugin_report.h"

// Throws ToolError; the report is written to standard output only once the
// plug-in has been read completely.
void runInfo(const InfoOptions& options);

std::string reportAsText(const PluginReport& report);
std::string reportAsJson(const PluginReport& report);
