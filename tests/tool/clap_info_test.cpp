// `drovanelle info` on Drovanelle.clap: its identity, parameters and
// presets, in text and JSON, and a plug-in chosen by ID.
#include <gtest/gtest.h>

#include <string>

#include "tests/tool/tool_runner.h"

namespace {

// Runs the info command four times on the CLAP module and searches its output for fragments, so
// layout and wording around them may change freely. The plain run and the one with a program and a
// parameter set belong together: a text missing from the first must appear in the second. The last
// run asks for an ID the module does not have.
TEST(ClapInfo, ListsTheIdentityParametersAndPresetsOfTheModule) {
  const ToolRun run = runTool({"info", "--plugin", drovanelleClapPath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* expected : {"CLAP", "com.vandrek.drovanelle", "audio-effect, filter, stereo",
                               "parameters (30)", "presets (8)", "Trance Groove", "12.00 %"})
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  EXPECT_EQ(run.out.find("Sixteenth Note"), std::string::npos) << "Trig Sync starts at Audio";
  const ToolRun chosen = runTool({"info", "--plugin", drovanelleClapPath(), "--program",
                                  "Step Filter", "--set", "Trig Sync=0.8"});
  ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
  EXPECT_NE(chosen.out.find("Sixteenth Note"), std::string::npos);
  const ToolRun json = runTool({"info", "--json", "--plugin", drovanelleClapPath()});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // These fragments include the quotes and the space after the colon, so they also fix how the
  // JSON is spaced.
  for (const char* expected : {"\"format\": \"CLAP\"", "\"id\": \"com.vandrek.drovanelle\"",
                               "\"noteInputs\": [\"MIDI In\"]", "\"editor\": true"})
    EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
  // The failure must name the ID asked for on standard error, not just exit with 1.
  const ToolRun wrongId = runTool({"info", "--plugin", drovanelleClapPath(), "--uri", "org.nobody"});
  EXPECT_EQ(wrongId.exitCode, 1);
  EXPECT_NE(wrongId.err.find("org.nobody"), std::string::npos) << wrongId.err;
}

}  // namespace
