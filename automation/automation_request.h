// Automation as the user asked for it, before the plug-in is known: for each
// parameter named, its keyframes (time and value as written) and how to move
// between them. An automation file and the --ramp and --step options both
// become this.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/automation_time.h"

enum class Interpolation { kLinear, kStep };

// A normalised number, or a text the plug-in shows for a value.
struct AutomationValue {
  std::optional<double> number;
  std::string text;
};

struct Keyframe {
  AutomationTime time;
  AutomationValue value;
  // Where it was written, for messages ("automation[0].points[2]").
  std::string key;
};

struct LaneRequest {
  std::string parameter;
  Interpolation interpolation = Interpolation::kLinear;
  std::vector<Keyframe> points;
  // The file or option it came from, and its key there.
  std::string where;
  std::string key;
};

// Throws AutomationError naming the file, the key and the reason.
std::vector<LaneRequest> readAutomationFile(const std::string& path);
std::vector<LaneRequest> parseAutomationJson(std::string_view json, const std::string& where);

// "NAME=T:V,T:V,..." as --ramp (linear) and --step take it; V is a number or
// a text without commas. Throws AutomationError.
LaneRequest parseInlineLane(std::string_view text, Interpolation interpolation,
                            const std::string& option);

// The schema, with an example, as `info` and --help show it.
const char* automationFileSchema();
