#include "formats/vst3/utf16_copy.h"

namespace drovanelle_vst3 {

void copyUtf16(const char* text, vst3::char16* out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t i = 0;
  // The texts are the catalogue's and the programs' names: ASCII bytes, and
  // any other byte kept as the Latin-1 character it is.
  for (; text != nullptr && text[i] != '\0' && i + 1 < capacity; ++i)
    out[i] = static_cast<vst3::char16>(static_cast<unsigned char>(text[i]));
  out[i] = 0;
}

std::string asciiOf(const vst3::char16* text) {
  std::string ascii;
  for (std::size_t i = 0; text != nullptr && i < 128 && text[i] != 0; ++i)
    ascii += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return ascii;
}

}  // namespace drovanelle_vst3
