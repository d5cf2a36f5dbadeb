// `drovanelle info` on the LV2 bundle: its ports as parameters, its presets
// as programs, and a plug-in chosen by URI.
#include <gtest/gtest.h>

#include <string>

#include "tests/tool/tool_runner.h"

namespace {

TEST(Lv2Info, ListsThePortsAndPresetsOfTheBundle) {
  const ToolRun run = runTool({"info", "--plugin", drovanelleBundlePath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("urn:vandrek:drovanelle"), std::string::npos);
  EXPECT_NE(run.out.find("parameters (30)"), std::string::npos);
  EXPECT_NE(run.out.find("presets (8)"), std::string::npos);
  EXPECT_NE(run.out.find("Trance Groove"), std::string::npos);
  EXPECT_EQ(run.out.find("Sixteenth Note"), std::string::npos) << "Trig Sync starts at Audio";
  const ToolRun chosen =
      runTool({"info", "--plugin", drovanelleBundlePath(), "--set", "Trig Sync=0.8"});
  EXPECT_NE(chosen.out.find("Sixteenth Note"), std::string::npos);
  const ToolRun wrongUri =
      runTool({"info", "--plugin", drovanelleBundlePath(), "--uri", "urn:nobody:nothing"});
  EXPECT_EQ(wrongUri.exitCode, 1);
  EXPECT_NE(wrongUri.err.find("urn:vandrek:drovanelle"), std::string::npos) << wrongUri.err;
}

}  // namespace
