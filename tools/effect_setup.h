// Brings a loaded effect into the state the tool uses it in, and finds the
// programs and parameters the user names.
#pragma once

#include <optional>
#include <string>

#include "hosts/effect/effect_instance.h"
#include "tools/command_line.h"
#include "tools/parameter_texts.h"

// The texts of the plug-in the settings name, probed on an instance of its
// own at this rate and block size.
ParameterTexts textsOfPlugin(const EffectSettings& settings, double sampleRate, int blockSize);

// Sets the sample rate and block size, activates the effect, loads a preset
// bank, then selects the requested program (or the bank's current one, or
// applies the current one again, so that values derived from the sample rate
// are computed at the real rate), loads a preset program into it and applies
// the parameter assignments in order, a value given as text read through
// `texts`. Throws ToolError for unknown names and for a preset file that is
// broken or not the effect's, UsageError for a text no value shows.
void prepareEffect(EffectInstance& plugin, const EffectSettings& settings, double sampleRate,
                   int blockSize, ParameterTexts& texts);
void prepareEffect(EffectInstance& plugin, const EffectSettings& settings, double sampleRate,
                   int blockSize);

// A program number or a program name (case and surrounding blanks ignored).
int findProgram(const EffectInstance& plugin, const std::string& wanted);

// A parameter index or a parameter name (case and surrounding blanks ignored).
int findParameter(const EffectInstance& plugin, const std::string& wanted);
// The same, nullopt for a name or index the plug-in does not have.
std::optional<int> parameterIndex(const EffectInstance& plugin, const std::string& wanted);
