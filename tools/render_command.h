// `drovanelle render`: an input file or the demo through the plug-in into an
// output file, with host time, MIDI and an editor snapshot as asked.
#pragma once

#include "tools/command_line.h"

// Throws ToolError; returns only when every output is in place.
void runRender(const RenderOptions& options);
