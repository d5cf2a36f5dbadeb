/*
 * Turns the command line into ValidatorOptions and builds the usage text. parseValidatorOptions
 * goes through the arguments once, and the helpers above it check category lists and numbers. Bad
 * input is thrown as std::invalid_argument with a message fit to show the user, so a caller must
 * be ready to catch it.
 */
#include "validator/validator_options.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "validator/category.h"

namespace {

bool isCategory(const std::string& name) {
  for (const Category& c : allCategories())
    if (name == c.name) return true;
  for (const Category& c : lv2Categories())
    if (name == c.name) return true;
  for (const Category& c : clapCategories())
    if (name == c.name) return true;
  return false;
}

std::vector<std::string> splitCategories(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The <= lets the loop run once more when start equals the size. An empty list or a trailing
  // comma therefore yields an empty name that is looked up like any other, instead of being
  // dropped.
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!isCategory(name)) throw std::invalid_argument("unknown category \"" + name + "\"");
    names.push_back(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

uint64_t parseUnsigned(const std::string& text, const char* option) {
  // strtoull accepts a minus sign and wraps the result, so "-1" would become 18446744073709551615
  // without this test.
  if (text.empty() || text[0] == '-')
    throw std::invalid_argument(std::string(option) + " needs a non-negative whole number");
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise be taken for a failure of this number.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  // The whole text must be used up: "12x" stops at the x and is refused, and so is "0x10" in base
  // 10.
  if (errno != 0 || end == text.c_str() || *end != '\0')
    throw std::invalid_argument(std::string(option) + " needs a non-negative whole number, not \"" +
                                text + "\"");
  return value;
}

}  // namespace

ValidatorOptions parseValidatorOptions(int argc, const char* const* argv,
                                       const std::string& defaultPluginPath) {
  ValidatorOptions options;
  options.pluginPath = defaultPluginPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option. It
    // is taken as it stands, even if it begins with dashes.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--plugin") {
      options.pluginPath = value();
    } else if (arg == "--uri") {
      options.uri = value();
    } else if (arg == "--strictness") {
      const uint64_t level = parseUnsigned(value(), "--strictness");
      // Tested while still 64 bits wide; after the cast to int, 4294967301 would typically pass as
      // 5.
      if (level < 1 || level > 10) throw std::invalid_argument("--strictness must be 1..10");
      options.strictness = static_cast<int>(level);
    } else if (arg == "--seed") {
      options.seed = parseUnsigned(value(), "--seed");
    } else if (arg == "--category") {
      // A repeated option replaces the earlier one, so a second --category does not add to the
      // first list.
      options.categories = splitCategories(value());
    } else if (arg == "--help" || arg == "-h") {
      // Only sets a flag. Parsing goes on, so a bad argument after --help still throws.
      options.help = true;
    } else {
      throw std::invalid_argument("unknown argument \"" + arg + "\"");
    }
  }
  return options;
}

std::string validatorUsage(const std::string& defaultPluginPath) {
  std::string text =
      "validate [--plugin PATH [--uri URI]] [--strictness 1..10] [--seed N]\n"
      "         [--category NAME[,NAME...]]\n"
      "  Loads a VST 2.4, LV2 or CLAP effect and runs what hosts and plug-in validators do to it.\n"
      "  --plugin      the effect's shared object, LV2 bundle folder or CLAP module (default " +
      defaultPluginPath +
      ")\n"
      "  --uri         the plug-in of an LV2 bundle or CLAP module that holds several\n"
      "  --strictness  amount of work: repetitions, lengths, random cases (default 5)\n"
      "  --seed        makes the random cases repeatable (default: drawn and printed)\n"
      "  --category    runs only these categories:\n";
  for (const Category& c : allCategories()) text += "      " + std::string(c.name) + ": " + c.summary + "\n";
  text += "    and for an LV2 bundle:\n";
  for (const Category& c : lv2Categories()) text += "      " + std::string(c.name) + ": " + c.summary + "\n";
  text += "    and for a CLAP module (.clap):\n";
  for (const Category& c : clapCategories()) text += "      " + std::string(c.name) + ": " + c.summary + "\n";
  text += "  Ends with \"N passed, M failed\"; the exit status is 1 when any check failed.\n";
  return text;
}
