// The validator's command line: [--plugin PATH] [--strictness 1..10] [--seed N]
// [--category NAME[,NAME...]].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ValidatorOptions {
  std::string pluginPath;
  // The plug-in of an LV2 bundle that holds several.
  std::string uri;
  int strictness = 5;
  // None: a seed is drawn and printed, so that the run can be repeated.
  std::optional<uint64_t> seed;
  // Empty: every category.
  std::vector<std::string> categories;
  bool help = false;
};

// Throws std::invalid_argument with a sentence naming the offending argument.
// argv[0] is the command's own name.
ValidatorOptions parseValidatorOptions(int argc, const char* const* argv,
                                       const std::string& defaultPluginPath);

std::string validatorUsage(const std::string& defaultPluginPath);
