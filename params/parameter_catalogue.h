// The 30 parameters as the host sees them: names, labels, value texts and the
// value getParameter reports. Pure reads of the engine's settings, on any
// thread, also while a parameter change or a block runs (a text may show a
// value that changes a moment later).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

class SorvoEngine;

// Name with its terminator, or null outside 0..29.
const char* parameterName(int32_t index);
// "%", "Hz" or four blanks (also outside 0..29).
const char* parameterLabel(int32_t index);
// Writes the value text into text (capacity bytes, always terminated). Returns
// false, writing nothing, where the parameter has no text: outside 0..29 and a
// step outside its switch.
bool formatParameterDisplay(const SorvoEngine& engine, int32_t index, char* text,
                            std::size_t capacity);
// The value whose display text is `text`, the inverse of the above: a step
// text of a switch or an on/off parameter reads as the value of that position
// (p / (n - 1)), a number in the display's unit (with or without the label
// after it) as the value that shows it, limited to 0..1. Blanks around the
// text do not matter. Empty outside 0..29 and for a text that is neither.
std::optional<float> parameterValueOfText(const SorvoEngine& engine, int32_t index,
                                          const char* text);
// The value getParameter returns; 0.0 outside 0..29.
float parameterValue(const SorvoEngine& engine, int32_t index);
// The positions of the parameter's switch or button: 2 for an on/off
// parameter, the step count of a switch, 0 for a continuous parameter (and
// outside 0..29). Position p of n is the value p / (n - 1), the value the
// editor's switch sends.
int32_t parameterPositions(int32_t index);
