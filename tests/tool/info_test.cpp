// `drovanelle info`: what a host learns about the plug-in, as text and as JSON
// that parses, with the plug-in's own standard output kept out of it.
#include <gtest/gtest.h>

#include "tests/tool/json_value.h"
#include "tests/tool/tool_runner.h"

namespace {

// Runs info --json and hands back the parsed output. The checks here record a failure without
// stopping, because gtest's ASSERT macros cannot be used in a function that returns a value.
// Unparsable output therefore comes back as a null JsonValue, on which a lookup by key throws and
// ends the calling test.
JsonValue infoJson(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"info", "--json"};
  args.insert(args.end(), extra.begin(), extra.end());
  const ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::optional<JsonValue> parsed = parseJson(run.out);
  if (!parsed) ADD_FAILURE() << "not JSON:\n" << run.out;
  return parsed.value_or(JsonValue{});
}

TEST(Info, JsonParsesAndDescribesDrovanelle) {
  const JsonValue info = infoJson();
  ASSERT_TRUE(info.isObject());
  EXPECT_EQ(info["effectName"].string(), "Drovanelle");
  EXPECT_EQ(info["vendor"].string(), "Vandrek");
  EXPECT_EQ(info["uniqueId"].string(), "qT7w");
  EXPECT_EQ(info["inputs"].number(), 2);
  EXPECT_EQ(info["outputs"].number(), 2);
  EXPECT_EQ(info["category"].number(), 1);
  EXPECT_EQ(info["canDo"]["receiveVstTimeInfo"].number(), 1);
  EXPECT_EQ(info["canDo"]["bypass"].number(), 0);
  const JsonValue::Array& parameters = info["parameters"].array();
  ASSERT_EQ(parameters.size(), 30u);
  EXPECT_EQ(parameters[25]["name"].string(), "Env Speed");
  EXPECT_EQ(parameters[12]["label"].string(), "%");
  // operator[] throws when a key is missing, so EXPECT_NO_THROW is the test that each of the five
  // keys is present.
  for (const JsonValue& parameter : parameters) {
    for (const char* key : {"index", "name", "value", "display", "label"}) {
      EXPECT_NO_THROW(parameter[key]) << key;
    }
  }
  const JsonValue::Array& programs = info["programs"].array();
  ASSERT_EQ(programs.size(), 16u);
  EXPECT_EQ(programs[7]["name"].string(), "Trance Groove");
  EXPECT_EQ(programs[8]["name"].string(), "User 0");
}

TEST(Info, ShowsTheChosenProgramAndParameterValues) {
  // Spaces around the name and lower case must still find Trance Groove at index 7. One parameter
  // is set by name and the other by index, and both must reach the listing.
  const JsonValue info = infoJson({"--program", " trance groove ", "--set", "Trig Sync=0.4",
                                   "--set", "13=1"});
  EXPECT_EQ(info["currentProgram"].number(), 7);
  // The value has passed through decimal text and a double, so it is narrowed to float and
  // compared with a few units of rounding allowed.
  EXPECT_FLOAT_EQ(float(info["parameters"].array()[15]["value"].number()), 0.4f);
  EXPECT_EQ(info["parameters"].array()[15]["display"].string(), "Quarter Note");
  EXPECT_EQ(info["parameters"].array()[13]["display"].string(), "On");
}

TEST(Info, PlainTextListsIdentityParametersAndPrograms) {
  const ToolRun run = runTool({"info"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Only fragments are searched for, so the layout of the text may change without breaking this
  // test.
  for (const char* part : {"Drovanelle", "qT7w", "receiveVstTimeInfo", "Trig Sync",
                           "Trance Groove", "Banjo Pluck"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
}

TEST(Info, AForeignPluginThatPrintsStillGivesCleanJson) {
  // The parser rejects text before or after the one JSON value, so a single line from the plug-in
  // on standard output would make this parse fail.
  const JsonValue info = infoJson({"--plugin", monoFixturePluginPath()});
  EXPECT_EQ(info["effectName"].string(), "Half Gain Fixture");
  EXPECT_EQ(info["inputs"].number(), 1);
  EXPECT_EQ(info["parameters"].array()[0]["display"].string(), "-6 dB");
  // The programs key must exist even with nothing to list: array() accepts an empty array but
  // throws on null.
  EXPECT_EQ(info["programs"].array().size(), 0u);
}

}  // namespace
