// The format's UTF-16 text (names, units, value texts) to and from the UTF-8
// the rest of the host uses.
#pragma once

#include <cstddef>
#include <string>

#include "formats/vst3/abi/vst3_base.h"

// Up to the first zero or `capacity` units; unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(const vst3::char16* text, std::size_t capacity);
// Writes at most capacity - 1 units and a terminator; cuts before a pair
// that does not fit.
void utf16FromUtf8(const std::string& text, vst3::char16* out, std::size_t capacity);
