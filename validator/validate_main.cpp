/*
 * Runs the command from arguments to exit status. The options are parsed first, then the plug-in's
 * path decides which table of categories applies. Each selected category goes to runIsolated with
 * a seed of its own, and the tallies it returns are summed. The total decides between exit status
 * 0 and 1, while help and usage errors return before any category runs.
 */
#include "validator/validate_main.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "hosts/clap/clap_effect_format.h"
#include "hosts/lv2/lv2_bundle.h"
#include "hosts/vst3/vst3_effect_format.h"
#include "validator/isolated_category.h"
#include "validator/validator_options.h"

namespace {

bool selected(const ValidatorOptions& options, const Category& category) {
  if (options.categories.empty()) return true;
  for (const std::string& name : options.categories)
    if (name == category.name) return true;
  return false;
}

// Each category's seed depends on the run's seed and the category's name only,
// so a category repeats alone exactly as it ran among the others.
uint64_t categorySeed(uint64_t seed, const char* name) {
  // An FNV-1a hash of the name. The cast to unsigned char keeps bytes above 127 from being
  // sign-extended, which would give other seeds where char is signed.
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char* c = name; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 0x100000001b3ULL;
  return seed ^ hash;
}

}  // namespace

int validateMain(int argc, char** argv) {
  ValidatorOptions options;
  try {
    options = parseValidatorOptions(argc, argv, DROVANELLE_VALIDATE_DEFAULT_PLUGIN);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "validate: %s\n%s", error.what(),
                 validatorUsage(DROVANELLE_VALIDATE_DEFAULT_PLUGIN).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(validatorUsage(DROVANELLE_VALIDATE_DEFAULT_PLUGIN).c_str(), stdout);
    return 0;
  }
  // Tests whether a seed was given, not its value, so --seed 0 is honoured. A drawn seed is
  // printed below so that the run can be repeated.
  const uint64_t seed = options.seed ? *options.seed : std::random_device{}();

  std::printf("Validating %s\nstrictness %d, seed %llu\n", options.pluginPath.c_str(),
              options.strictness, static_cast<unsigned long long>(seed));
  const auto started = std::chrono::steady_clock::now();
  CategoryTally total;
  // The tests are ranked: LV2 wins over VST3 and VST3 over CLAP. A path that none of them claims
  // gets allCategories().
  const bool lv2 = Lv2Bundle::isBundle(options.pluginPath);
  const bool vst3 = kVst3EffectFormat.claims(options.pluginPath);
  const bool clap = kClapEffectFormat.claims(options.pluginPath);
  for (const Category& category : lv2    ? lv2Categories()
                                  : vst3 ? vst3Categories()
                                  : clap ? clapCategories()
                                         : allCategories()) {
    if (!selected(options, category)) continue;
    IsolationSettings settings;
    settings.pluginPath = options.pluginPath;
    settings.pluginUri = options.uri;
    settings.strictness = options.strictness;
    settings.categorySeed = categorySeed(seed, category.name);
    const CategoryTally tally = runIsolated(category, settings, stdout);
    total.passed += tally.passed;
    total.failed += tally.failed;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("validation took %.1f s; repeat with --seed %llu\n", seconds,
              static_cast<unsigned long long>(seed));
  std::printf("%d passed, %d failed\n", total.passed, total.failed);
  return total.failed == 0 ? 0 : 1;
}
