/*
 * Turns the text of a JSON automation file into lane requests, in the order the file lists them.
 * readAutomationFile loads the bytes and passes them to parseAutomationJson, which descends
 * through laneOf to timeOf and valueOf for each keyframe. The key grows on the way down, as in
 * automation[0].points[2].time, so the AutomationError thrown at the first mistake names its exact
 * place. Whether the parameter exists, the numbers lie in 0..1 and the times rise is settled
 * later, when an AutomationSchedule is built.
 */
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "automation/automation_error.h"
#include "automation/automation_request.h"

namespace {

using nlohmann::json;

// The result refers into `object`, so the parsed document has to outlive it. `key` is the place of
// the enclosing object, since a missing member has no place of its own.
const json& member(const json& object, const char* name, const std::string& where,
                   const std::string& key) {
  const auto found = object.find(name);
  if (found == object.end())
    throw AutomationError(where, key, std::string("\"") + name + "\" is missing");
  return *found;
}

AutomationTime timeOf(const json& value, const std::string& where, const std::string& key) {
  if (value.is_number()) {
    const double frames = value.get<double>();
    // AutomationTime::frames takes any count unchecked, while parse refuses a negative one itself,
    // so the number form needs this test.
    if (frames < 0.0) throw AutomationError(where, key, "a time lies before the start");
    return AutomationTime::frames(frames);
  }
  if (!value.is_string())
    throw AutomationError(where, key, "a time is a number of frames or a text such as \"2.5s\"");
  std::string reason;
  const auto time = AutomationTime::parse(value.get<std::string>(), reason);
  if (!time) throw AutomationError(where, key, reason);
  return *time;
}

// Fills either the number or the text, and AutomationSchedule looks at the number first. A quoted
// "0.5" stays a text here and is looked up with the plug-in, whereas the same characters in an
// inline lane become a number.
AutomationValue valueOf(const json& value, const std::string& where, const std::string& key) {
  if (value.is_number()) return {value.get<double>(), {}};
  if (value.is_string()) return {std::nullopt, value.get<std::string>()};
  throw AutomationError(where, key, "a value is a number from 0 to 1 or a text the plug-in shows");
}

LaneRequest laneOf(const json& lane, const std::string& where, const std::string& key) {
  if (!lane.is_object()) throw AutomationError(where, key, "each lane is an object");
  LaneRequest request;
  request.where = where;
  request.key = key;
  const json& name = member(lane, "parameter", where, key);
  if (!name.is_string() && !name.is_number_integer())
    throw AutomationError(where, key + ".parameter", "a parameter is a name or an index");
  // An index is turned into decimal text, 7 into "7", so names and indexes reach the parameter
  // lookup by the same path.
  request.parameter = name.is_string() ? name.get<std::string>() : std::to_string(name.get<long>());
  // Without this member the lane keeps the default, linear. A value that is not a string equals
  // neither word and ends in the same error.
  if (const auto mode = lane.find("interpolation"); mode != lane.end()) {
    if (*mode == "linear")
      request.interpolation = Interpolation::kLinear;
    else if (*mode == "step")
      request.interpolation = Interpolation::kStep;
    else
      throw AutomationError(where, key + ".interpolation", "is \"linear\" or \"step\"");
  }
  const json& points = member(lane, "points", where, key);
  // An empty list must stop here: AutomationSchedule::valueAt reads a lane's first value without
  // checking that there is one.
  if (!points.is_array() || points.empty())
    throw AutomationError(where, key + ".points", "a list of at least one keyframe");
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string pointKey = key + ".points[" + std::to_string(i) + "]";
    const json& point = points[i];
    if (!point.is_object())
      throw AutomationError(where, pointKey, "a keyframe is an object with \"time\" and \"value\"");
    request.points.push_back({timeOf(member(point, "time", where, pointKey), where, pointKey + ".time"),
                              valueOf(member(point, "value", where, pointKey), where,
                                      pointKey + ".value"),
                              pointKey});
  }
  return request;
}

}  // namespace

std::vector<LaneRequest> parseAutomationJson(std::string_view text, const std::string& where) {
  // The last argument turns off the parser's own exceptions. Malformed text gives a discarded
  // value instead, which becomes an AutomationError like the other mistakes.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) throw AutomationError(where, "", "not readable as JSON");
  if (!document.is_object()) throw AutomationError(where, "", "the top level is an object");
  const json& lanes = member(document, "automation", where, "");
  // An empty list is accepted and gives no lanes.
  if (!lanes.is_array()) throw AutomationError(where, "automation", "a list of lanes");
  std::vector<LaneRequest> requests;
  for (std::size_t i = 0; i < lanes.size(); ++i)
    requests.push_back(laneOf(lanes[i], where, "automation[" + std::to_string(i) + "]"));
  return requests;
}

std::vector<LaneRequest> readAutomationFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AutomationError(path, "", "cannot be read");
  std::ostringstream text;
  // An empty file leaves an empty string, which is then refused as unreadable JSON.
  text << in.rdbuf();
  if (in.bad()) throw AutomationError(path, "", "cannot be read");
  return parseAutomationJson(text.str(), path);
}

// This text is kept in step by hand with laneOf and AutomationTime::parse: a form added or dropped
// there has to be changed here too.
const char* automationFileSchema() {
  return R"(An automation file (--automate FILE.json) is a JSON object:
  {"automation": [LANE, ...]}
LANE:
  {"parameter": NAME or INDEX,
   "interpolation": "linear" (default) or "step",
   "points": [{"time": TIME, "value": VALUE}, ...]}
TIME: frames (12000), seconds ("2.5s"), a share of the render ("50%") or
  bar.beat.tick at the host tempo ("3.2.0", from bar 1 beat 1, 960 ticks a beat).
VALUE: a normalised number from 0 to 1, or a text the plug-in shows ("Quarter Note").
Times rise strictly within a lane; the first value holds before its time, the
last after it. Example:
  {"automation": [
     {"parameter": "Start Freq", "points": [{"time": 0, "value": 0.2},
                                            {"time": "2s", "value": 0.9}]},
     {"parameter": "Trig Sync", "interpolation": "step",
      "points": [{"time": "1.1.0", "value": "Quarter Note"},
                 {"time": "5.1.0", "value": "Eighth Note"}]}]}
)";
}
