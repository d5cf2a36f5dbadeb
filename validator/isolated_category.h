// Runs a category in a child process and prints its results as they arrive.
// A child that crashes, is killed by a sanitizer, or stops reporting progress
// for too long (a hang) counts as one more failed check.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "validator/category.h"

struct CategoryTally {
  int passed = 0;
  int failed = 0;
};

struct IsolationSettings {
  std::string pluginPath;
  std::string pluginUri;
  int strictness = 5;
  uint64_t categorySeed = 0;
  // A child silent for this long is taken as hung and killed.
  int inactivitySeconds = 60;
};

CategoryTally runIsolated(const Category& category, const IsolationSettings& settings, FILE* out);
