/*
 * Reads one lane from a command line option into the same LaneRequest an automation file gives.
 * The text is cut at the first "=", then at each comma, then at the first colon of each piece,
 * with spaces trimmed around the parts.
 */
#include <string>

#include "automation/automation_error.h"
#include "automation/automation_request.h"

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Only a text that is a number to its last character counts as one: "0.5" does, while "1/4" stops
// after the 1 and stays a text. Texts that stod rejects or finds out of range stay texts too.
AutomationValue valueOf(std::string_view text) {
  const std::string written(text);
  std::size_t used = 0;
  try {
    const double number = std::stod(written, &used);
    if (used == written.size()) return {number, {}};
  } catch (const std::exception&) {
  }
  return {std::nullopt, written};
}

}  // namespace

LaneRequest parseInlineLane(std::string_view text, Interpolation interpolation,
                            const std::string& option) {
  LaneRequest request;
  request.where = option;
  request.interpolation = interpolation;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || trimmed(text.substr(0, equals)).empty())
    throw AutomationError(option, std::string(text), "is NAME=TIME:VALUE,TIME:VALUE,...");
  request.parameter = std::string(trimmed(text.substr(0, equals)));
  request.key = request.parameter;
  std::string_view rest = text.substr(equals + 1);
  for (std::size_t index = 0;; ++index) {
    // Commas are split off before the colon is looked for, so a value cannot contain one. A
    // trailing comma leaves an empty piece, which is refused for its missing colon.
    const std::size_t comma = rest.find(',');
    const std::string_view point = trimmed(rest.substr(0, comma));
    const std::string key = request.parameter + " keyframe " + std::to_string(index + 1);
    const std::size_t colon = point.find(':');
    if (colon == std::string_view::npos)
      throw AutomationError(option, key, "\"" + std::string(point) + "\" is no TIME:VALUE");
    std::string reason;
    const auto time = AutomationTime::parse(trimmed(point.substr(0, colon)), reason);
    if (!time) throw AutomationError(option, key, reason);
    const std::string_view value = trimmed(point.substr(colon + 1));
    if (value.empty()) throw AutomationError(option, key, "the value is missing");
    request.points.push_back({*time, valueOf(value), key});
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return request;
}
