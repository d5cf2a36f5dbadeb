// What loading the plug-in prints: the logger announces itself once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/plugin_host.h"

// Runs a separate probe program on the plug-in's path through the shell and compares its entire
// standard output, so an extra or repeated line fails, as does a nonzero exit status.
TEST(PluginLoad, PrintsOneLoggerConstructionLine) {
  const std::string command =
      std::string(DROVANELLE_LOAD_PROBE) + " '" + PluginHost::defaultPluginPath() + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, "Tosklog Constructor  fFile 0 \n");
}
