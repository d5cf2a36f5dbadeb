// Our ASCII and UTF-8 texts into the format's UTF-16 fields, and back for
// the texts a host hands in (parameter values typed by the user).
#pragma once

#include <cstddef>
#include <string>

#include "formats/vst3/abi/vst3_base.h"

namespace drovanelle_vst3 {

// Cuts at capacity - 1 characters; always terminated.
void copyUtf16(const char* text, vst3::char16* out, std::size_t capacity);
template <std::size_t N>
void copyUtf16(const char* text, vst3::char16 (&out)[N]) {
  copyUtf16(text, out, N);
}
// Up to the terminator or 128 characters; what is not ASCII becomes '?'.
std::string asciiOf(const vst3::char16* text);

}  // namespace drovanelle_vst3
