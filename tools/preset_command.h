// `drovanelle preset save` writes the effect's current program (.fxp) or its
// whole bank (.fxb) after the usual settings; `drovanelle preset show` prints
// what a preset file holds, with the effect's own texts when it is the file's.
#pragma once

#include "tools/command_line.h"

// Throws ToolError; the file appears only when it is complete.
void runPresetSave(const PresetOptions& options);

// Throws ToolError for a broken file; prints nothing then.
void runPresetShow(const PresetOptions& options);
