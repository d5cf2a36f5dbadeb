// Preset files and a loaded effect: a file's programs put into the effect as a
// host loads them, and the effect's programs taken out as a host saves them.
// Effects with the program-chunks flag exchange opaque chunks
// (effGetChunk/effSetChunk); all others parameter values and program names.
#pragma once

#include <string>
#include <vector>

#include "hosts/effect/effect_instance.h"
#include "hosts/vst2/vst_effect.h"
#include "presets/preset_file.h"

// The effect as preset files reach it: they hold VST 2.4 programs. Throws
// ToolError for an effect of another format.
VstEffect& presetCapable(EffectInstance& plugin);

// Throws ToolError unless the effect can take the file: the same unique ID,
// as many parameters, no more programs than it has, the chunk flag for a chunk.
void checkPresetFits(const VstEffect& plugin, const PresetFile& preset,
                     const std::string& displayName);

// A bank replaces the effect's programs, names and values, one program at a
// time (a chunk bank its whole state). The current program afterwards is
// whatever the loading left; the caller selects the one it wants.
void loadBank(VstEffect& plugin, const PresetFile& bank);

// A program file sets the current program's values and name.
void loadProgram(VstEffect& plugin, const PresetFile& program);

// The current program, or the whole bank with its current program, as a host
// saves it. Reading a bank's values selects each program in turn and the
// current one again at the end. Throws ToolError when the effect gives
// nothing a file can hold (no chunk, a non-finite value, no programs).
PresetFile capturePreset(VstEffect& plugin, PresetKind kind);

// Sets the parameters in index order, as a host applies a program.
void applyParameterValues(VstEffect& plugin, const std::vector<float>& values);

// The effect's parameter values as getParameter gives them. Throws ToolError
// for a value that is not finite, which no preset file may hold.
std::vector<float> currentParameterValues(const VstEffect& plugin);

// The name a program shows the user: the indexed name where the effect gives
// one, else the current program's name.
std::string presetProgramName(const VstEffect& plugin, VstInt32 index);
