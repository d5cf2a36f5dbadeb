// Text of the tempo display: the host tempo in beats per minute.
#pragma once

#include <cstddef>

// The longest text bpmConvert writes, with its terminating NUL, fits here.
constexpr std::size_t kBpmTextBytes = 48;

// "N/A" for 0 (either sign), otherwise the value with one decimal ("%.1f").
// text must hold kBpmTextBytes characters.
void bpmConvert(float value, char* text);
