/*
 * Turns text into a JsonValue by recursive descent, with one cursor moving forward over the text.
 * parseJson starts it, document reads one value and then demands the end of the text, and
 * parseValue picks the reader by the first character. Malformed input throws from whatever depth
 * it is found at; parseJson catches that and answers with an empty optional, so a half-built value
 * does not get out.
 */
#include "tests/tool/json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace {

struct Malformed : std::runtime_error {
  Malformed() : std::runtime_error("malformed JSON") {}
};

class Parser {
 public:
  explicit Parser(const std::string& source) : text(source) {}

  JsonValue document() {
    JsonValue value = parseValue();
    skipSpace();
    if (at != text.size()) throw Malformed();
    return value;
  }

 private:
  void skipSpace() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' ||
                                text[at] == '\r')) {
      ++at;
    }
  }

  // Skips white space first, which is how space between tokens is allowed. It throws at the end of
  // the text, so callers can use the character without a bounds check.
  char peek() {
    skipSpace();
    if (at >= text.size()) throw Malformed();
    return text[at];
  }

  void expect(char c) {
    if (peek() != c) throw Malformed();
    ++at;
  }

  // The cursor moves only on a full match. A text such as "nul" thus falls through to parseNumber,
  // which throws because it finds no digit.
  bool consumeWord(const std::string& word) {
    if (text.compare(at, word.size(), word) != 0) return false;
    at += word.size();
    return true;
  }

  JsonValue parseValue() {
    const char c = peek();
    if (c == '{') return parseObject();
    if (c == '[') return parseArray();
    if (c == '"') return {parseString()};
    if (consumeWord("true")) return {true};
    if (consumeWord("false")) return {false};
    if (consumeWord("null")) return {nullptr};
    return {parseNumber()};
  }

  JsonValue parseObject() {
    expect('{');
    JsonValue::Object members;
    if (peek() == '}') {
      ++at;
      return {members};
    }
    for (;;) {
      if (peek() != '"') throw Malformed();
      std::string key = parseString();
      expect(':');
      // A repeated key overwrites the earlier member, so the last one wins.
      members[key] = parseValue();
      // After a comma the loop insists on another key, so {"a":1,} is rejected.
      if (peek() == ',') {
        ++at;
        continue;
      }
      expect('}');
      return {members};
    }
  }

  JsonValue parseArray() {
    expect('[');
    JsonValue::Array items;
    if (peek() == ']') {
      ++at;
      return {items};
    }
    for (;;) {
      items.push_back(parseValue());
      // In [1,] the comma leads back to parseValue, which finds ] and ends in a throw from
      // parseNumber.
      if (peek() == ',') {
        ++at;
        continue;
      }
      expect(']');
      return {items};
    }
  }

  std::string parseString() {
    expect('"');
    std::string out;
    while (at < text.size() && text[at] != '"') {
      // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values and rejected
      // as control characters.
      const auto c = static_cast<unsigned char>(text[at++]);
      if (c < 0x20) throw Malformed();
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at >= text.size()) throw Malformed();
      const char escaped = text[at++];
      switch (escaped) {
        case '"': case '\\': case '/': out += escaped; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': out += parseUnicodeEscape(); break;
        default: throw Malformed();
      }
    }
    // The loop also ends when the text runs out; only a closing quote may be stepped over.
    if (at >= text.size()) throw Malformed();
    ++at;
    return out;
  }

  // Kept as UTF-8; surrogate pairs are not needed for what the tests read.
  std::string parseUnicodeEscape() {
    if (at + 4 > text.size()) throw Malformed();
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text[at++];
      code <<= 4;
      if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
      else throw Malformed();
    }
    // One to three bytes by size: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
    std::string out;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
  }

  double parseNumber() {
    // JSON's grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const std::size_t start = at;
    if (at < text.size() && text[at] == '-') ++at;
    if (at >= text.size() || !isDigit(text[at])) throw Malformed();
    // A leading zero stands alone. "01" reads as 0 and leaves the 1, which the caller then
    // rejects.
    if (text[at] == '0') {
      ++at;
    } else {
      while (at < text.size() && isDigit(text[at])) ++at;
    }
    if (at < text.size() && text[at] == '.') {
      ++at;
      if (at >= text.size() || !isDigit(text[at])) throw Malformed();
      while (at < text.size() && isDigit(text[at])) ++at;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
      ++at;
      if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
      if (at >= text.size() || !isDigit(text[at])) throw Malformed();
      while (at < text.size() && isDigit(text[at])) ++at;
    }
    // strtod accepts more than JSON does, such as hexadecimal and "inf", so it is given only the
    // slice checked above.
    return std::strtod(text.substr(start, at - start).c_str(), nullptr);
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // A reference, so the source must outlive the parser; parseJson uses the parser within one
  // expression.
  const std::string& text;
  std::size_t at = 0;
};

}  // namespace

std::optional<JsonValue> parseJson(const std::string& text) {
  try {
    return Parser(text).document();
  } catch (const Malformed&) {
    return std::nullopt;
  }
}
