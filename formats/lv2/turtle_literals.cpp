#include "formats/lv2/turtle_literals.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool readsBackAs(const std::string& literal, float value) {
  float asFloat = 0.0f;
  const char* end = literal.data() + literal.size();
  const auto parsed = std::from_chars(literal.data(), end, asFloat);
  if (parsed.ec != std::errc() || parsed.ptr != end) return false;
  const double asDouble = std::strtod(literal.c_str(), nullptr);
  return asFloat == value && static_cast<float>(asDouble) == value;
}

// Runs of characters that are not letters or digits become one separator.
std::string joinedWords(const std::string& text, char separator) {
  std::string out;
  bool pending = false;
  for (const unsigned char c : text) {
    if (std::isalnum(c)) {
      if (pending && !out.empty()) out += separator;
      pending = false;
      out += static_cast<char>(std::tolower(c));
    } else {
      pending = true;
    }
  }
  return out;
}

}  // namespace

std::string decimalLiteral(float value) {
  if (!std::isfinite(value)) return {};
  // Nine digits after the point identify every float of 0.1..1 and sit far
  // from the midpoint between two floats, so a double parse rounds back to the
  // same float too; smaller values take more digits until both parses agree.
  for (int digits = 9; digits <= 60; ++digits) {
    char text[128];
    std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(value));
    std::string literal = text;
    // Trailing zeros carry nothing; one digit after the point stays.
    while (literal.size() > 2 && literal.back() == '0' && literal[literal.size() - 2] != '.')
      literal.pop_back();
    if (readsBackAs(literal, value)) return literal;
  }
  return {};
}

std::string portSymbol(const std::string& name) {
  std::string symbol = joinedWords(name, '_');
  if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol.front()))) return {};
  return symbol;
}

std::string presetSlug(const std::string& name) { return joinedWords(name, '-'); }

std::string quotedString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string trimmedName(const char* name) {
  std::string text = name;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
