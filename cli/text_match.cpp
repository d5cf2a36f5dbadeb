/*
 * Compares names loosely and reads numbers strictly. The comparison and both parsers first pass
 * their text through trimBlanks, and the parsers then accept all of the remaining text or return
 * nothing, so a number followed by other characters is never half read.
 */
#include "cli/text_match.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string trimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

bool sameNameLoosely(std::string_view a, std::string_view b) {
  const std::string left = trimBlanks(a);
  const std::string right = trimBlanks(b);
  // Equal lengths are needed before the loop, which indexes both strings by the left one's size.
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (lowerAscii(left[i]) != lowerAscii(right[i])) return false;
  }
  return true;
}

std::optional<double> parseNumber(std::string_view text) {
  const std::string trimmed = trimBlanks(text);
  if (trimmed.empty()) return std::nullopt;
  // strtod would also take "nan", "inf" and hexadecimal forms; a parameter
  // value or a tempo is written in plain decimals.
  for (char c : trimmed) {
    const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' ||
                         c == 'E';
    if (!allowed) return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // The end pointer catches text that strtod reads only in part: "1-2" passes the character check
  // but stops at the minus. "1e999" sets ERANGE.
  if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<long long> parseCount(std::string_view text) {
  const std::string trimmed = trimBlanks(text);
  // Fifteen digits give at most 999999999999999, so the sum below cannot overflow a long long.
  // Leading zeros count towards the limit.
  if (trimmed.empty() || trimmed.size() > 15) return std::nullopt;
  long long value = 0;
  for (char c : trimmed) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string quoted(std::string_view text) {
  // Appended piece by piece: GCC 12 takes a chain of + on temporaries for an
  // overlapping copy (-Wrestrict).
  std::string result;
  result.reserve(text.size() + 2);
  result.push_back('"');
  result.append(text);
  result.push_back('"');
  return result;
}
