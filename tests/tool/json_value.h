// A strict little JSON reader, enough to check what `info --json` prints.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct JsonValue {
  using Array = std::vector<JsonValue>;
  using Object = std::map<std::string, JsonValue>;
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data;

  bool isObject() const { return std::holds_alternative<Object>(data); }
  const Object& object() const { return std::get<Object>(data); }
  const Array& array() const { return std::get<Array>(data); }
  const std::string& string() const { return std::get<std::string>(data); }
  double number() const { return std::get<double>(data); }
  // Member of an object; throws std::out_of_range when it is missing.
  const JsonValue& operator[](const std::string& key) const { return object().at(key); }
};

// The whole text as one JSON value, or nothing when it is not valid JSON
// (trailing text included).
std::optional<JsonValue> parseJson(const std::string& text);
