// `drovanelle render IN1 IN2 ... --out-dir DIR`: every input rendered alone,
// with the same settings, several at a time. Each render runs in a process of
// its own that loads the plug-in afresh, exactly as a single render does, so
// its output equals that render's; an input that crashes the plug-in costs
// only its own output, and no plug-in state is ever shared between inputs.
#pragma once

#include <string>

#include "tools/command_line.h"

// Refuses (ToolError) outputs that would overwrite an input or each other, and
// settings the plug-in rejects, before any render starts. Then renders every
// input and returns the exit status: 0 when all were rendered, 1 when any
// failed, each failure with its own line on standard error.
int runBatchRender(const BatchOptions& options);

// DIR/<input name><suffix><input extension>, e.g. out/kick-wet.wav.
std::string batchOutputPath(const std::string& input, const std::string& directory,
                            const std::string& suffix);
