// The format's own preset files (.vstpreset) for VST 3 plug-ins: read for
// --preset, written by `preset save`, shown by `preset show`. A file's chunks
// are the component's state (and the controller's), which the plug-in alone
// reads, so a file is shown through a VST 3 plug-in of its class.
#pragma once

#include <string>

#include "hosts/effect/effect_instance.h"
#include "tools/command_line.h"

bool isVst3PresetPath(const std::string& path);
// Throws ToolError, with the file's name and what is wrong, before the
// effect changes: a file that is no preset, the effect no VST 3 plug-in, a
// preset of another class, or a state the plug-in refuses.
void loadVst3PresetFile(EffectInstance& plugin, const std::string& path);
void runVst3PresetSave(const PresetOptions& options);
void runVst3PresetShow(const PresetOptions& options);
