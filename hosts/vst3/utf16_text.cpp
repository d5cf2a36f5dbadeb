/*
 * Converts text by way of single code points, in both directions. Damaged input never stops a
 * conversion: the bad part becomes U+FFFD and reading goes on behind it. The UTF-16 side works in
 * a buffer of fixed capacity, which bounds both reading and writing.
 */
#include "hosts/vst3/utf16_text.h"

namespace {

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // Leading bits go in the first byte, then six bits in each following one: 0xE9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool isHigh(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLow(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The next code point of UTF-8 text from `at`, advancing it; malformed bytes
// give U+FFFD.
char32_t nextCodePoint(const std::string& text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
  // sequence, such as a stray continuation byte.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  // Strips the length marker: the mask is 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes.
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed, so C3 41 gives U+FFFD and then "A".
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) >> 6) != 0x2) return 0xFFFD;
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

}  // namespace

std::string utf8FromUtf16(const vst3::char16* text, std::size_t capacity) {
  std::string out;
  for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
    const char32_t unit = text[i];
    if (isHigh(unit) && i + 1 < capacity && isLow(text[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else if (isHigh(unit) || isLow(unit)) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

void utf16FromUtf8(const std::string& text, vst3::char16* out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = nextCodePoint(text, at);
    if (code >= 0x10000) {
      // A pair needs two units and the terminator a third: with capacity 4 it fits after one unit
      // but not after two.
      if (written + 2 >= capacity) break;
      out[written++] = static_cast<vst3::char16>(0xD800 + ((code - 0x10000) >> 10));
      out[written++] = static_cast<vst3::char16>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      if (written + 1 >= capacity) break;
      out[written++] = static_cast<vst3::char16>(code);
    }
  }
  out[written] = 0;
}
