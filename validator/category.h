// A category of checks and what it runs with. Each category runs in a process
// of its own (isolated_category.h), so a crash or hang of the effect is
// reported against it and the remaining categories still run.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "validator/check_report.h"
#include "hosts/vst2/vst_module.h"
#include "validator/random_source.h"

class CategoryContext {
 public:
  CategoryContext(std::string pluginPath, CheckReport& checkReport, int level, uint64_t categorySeed,
                  std::string pluginUri = {})
      : report(checkReport), strictness(level), seed(categorySeed), random(categorySeed),
        path(std::move(pluginPath)), uri(std::move(pluginUri)) {}

  // Loaded on first use and kept until the category ends; checks that load
  // the file themselves (cold loads) run before anything asks for it.
  const VstModule& library() {
    if (!loaded) loaded = std::make_unique<VstModule>(path);
    return *loaded;
  }
  const std::string& pluginPath() const { return path; }
  // The plug-in of an LV2 bundle or a CLAP module that holds several (its
  // URI or ID); empty: the first.
  const std::string& pluginUri() const { return uri; }
  int scaled(int perStrictness) const { return perStrictness * strictness; }

  CheckReport& report;
  // 1..10: scales repetitions, lengths and random cases.
  const int strictness;
  // The category's own seed, derived from the run's seed and its name.
  const uint64_t seed;
  RandomSource random;

 private:
  std::string path;
  std::string uri;
  std::unique_ptr<VstModule> loaded;
};

struct Category {
  const char* name;
  const char* summary;
  void (*run)(CategoryContext&);
};

// The categories for a VST 2.4 effect, and those that apply to an LV2, a
// VST 3 or a CLAP plug-in.
std::span<const Category> allCategories();
std::span<const Category> lv2Categories();
std::span<const Category> vst3Categories();
std::span<const Category> clapCategories();

void runLifecycleChecks(CategoryContext& context);
void runTextChecks(CategoryContext& context);
void runProgramChecks(CategoryContext& context);
void runAudioChecks(CategoryContext& context);
void runAutomationChecks(CategoryContext& context);
void runThreadedAutomationChecks(CategoryContext& context);
void runMidiChecks(CategoryContext& context);
void runHostTimeChecks(CategoryContext& context);
void runEditorChecks(CategoryContext& context);
void runThreadedEditorChecks(CategoryContext& context);
void runLv2LifecycleChecks(CategoryContext& context);
void runLv2AudioChecks(CategoryContext& context);
void runLv2ParameterChecks(CategoryContext& context);
void runLv2EventChecks(CategoryContext& context);
void runVst3LifecycleChecks(CategoryContext& context);
void runVst3AudioChecks(CategoryContext& context);
void runVst3ParameterChecks(CategoryContext& context);
void runVst3EventChecks(CategoryContext& context);
void runClapLifecycleChecks(CategoryContext& context);
void runClapAudioChecks(CategoryContext& context);
void runClapParameterChecks(CategoryContext& context);
void runClapStateChecks(CategoryContext& context);
