// `drovanelle list` and --plugin NAME over a plug-in tree of a test's own:
// HOME and the formats' path variables point into a scratch folder holding
// fixture modules of every format, the built LV2 bundle, and modules that
// crash, hang or are no plug-in at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/tool/json_value.h"
#include "tests/tool/tool_runner.h"

namespace fs = std::filesystem;

namespace {

// Sets the variables for the test's life and puts back what was there.
class Environment {
 public:
  // A value of nullopt unsets the variable, which is not the same as setting it to an empty
  // string. The old value is copied into a std::string before setenv or unsetenv runs, because the
  // pointer from getenv need not stay good after the environment changes.
  void set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // Only the first set of a name records what was there. Setting the same name twice would
    // otherwise save the test's own first value, and the destructor would put that back instead of
    // the original.
    if (!saved.count(name)) saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // A name that did not exist before is removed again, not left empty. Objects of this class may
  // be nested: the inner one saves what the outer one set and, being destroyed first, hands it
  // back before the outer one restores the original.
  ~Environment() {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved;
};

// Creates the parent folders as needed, so a caller can name a path several levels deep. The
// throwing overloads are used, so a name that already exists ends the test with an exception.
void link(const std::string& target, const std::string& name) {
  fs::create_directories(fs::path(name).parent_path());
  fs::create_symlink(target, name);
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// a tool run can look at it.
void writeFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

// VST 2.4 through the standard folder under HOME (VST_PATH unset), LV2 and
// VST 3 through their variables, CLAP through the home folder.
struct PluginTree {
  // The files are laid out first and the variables set last. Variables a test does not want are
  // unset explicitly, since a value inherited from the developer's shell would change which
  // folders are searched.
  PluginTree() {
    link(halfGainFixturePluginPath(), home + "/.vst/half-gain.so");
    link(monoFixturePluginPath(), home + "/.vst/mono/half-gain-mono.so");
    link(programFixturePluginPath(), home + "/.vst/program-gain.so");
    link(drovanellePluginPath(), home + "/.vst/Drovanelle.so");
    link(crashingModulePath(), home + "/.vst/broken/crashing.so");
    link(fixturePluginPath("2x2-none"), home + "/.vst/broken/no-entry.so");
    writeFile(home + "/.vst/broken/notes.so", "not a shared object\n");
    link(drovanelleBundlePath(), lv2 + "/Drovanelle.lv2");
    link(vst3FixtureBundlePath(), vst3 + "/GainFixture.vst3");
    writeFile(vst3 + "/Far.vst3/Contents/x86_64-linux/Far.so", "");
    link(clapFixturePath(), home + "/.clap/gain.clap");
    writeFile(home + "/.clap/Near.clap", "");
    environment.set("HOME", home);
    environment.set("VST_PATH", std::nullopt);
    environment.set("LXVST_PATH", std::nullopt);
    environment.set("LV2_PATH", lv2);
    environment.set("VST3_PATH", vst3);
    environment.set("CLAP_PATH", std::nullopt);
  }

  // The order of these members matters. The three paths are built from scratch, so it must come
  // first; environment comes last, so it is destroyed first and the variables stop pointing into
  // the folder before that folder's own destructor runs.
  ScratchDirectory scratch;
  std::string home = scratch.path("home");
  std::string lv2 = scratch.path("lv2");
  std::string vst3 = scratch.path("vst3");
  Environment environment;
};

// The entry of a path; of a module with several plug-ins, the one with the ID.
const JsonValue* entryWithPath(const JsonValue::Array& entries, const std::string& path,
                               const std::string& id = {}) {
  // Without an ID the first entry with the path wins. The ID member is read only when one is asked
  // for, so entries without an "id" can be searched too; operator[] would throw on them otherwise.
  // The result points into entries and lasts only as long as they do.
  for (const JsonValue& entry : entries) {
    if (entry["path"].string() == path && (id.empty() || entry["id"].string() == id)) return &entry;
  }
  return nullptr;
}

// Checks the three parts of the JSON in turn: described plug-ins, skipped modules with their
// reasons, and the folders searched. Entries are looked up by path and never counted, so plug-ins
// installed in the system folders of the machine do not upset the test.
TEST(List, ListsEveryFormatsPluginsAndOutlivesBrokenModules) {
  const PluginTree tree;
  const ToolRun run = runTool({"list", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::optional<JsonValue> listing = parseJson(run.out);
  // Has to be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(listing) << run.out;
  const JsonValue::Array& plugins = (*listing)["plugins"].array();

  struct Expected {
    std::string path, format, name, vendor, id;
  };
  // Neither path nor ID is enough alone: the two half-gain modules share the ID hGfx and differ by
  // path, while gain.clap holds two plug-ins under one path and differs by ID. The half-gain
  // fixture gives no vendor string, hence the empty vendor.
  const std::vector<Expected> described = {
      {tree.home + "/.vst/half-gain.so", "VST 2.4", "Half Gain Fixture", "", "hGfx"},
      {tree.home + "/.vst/mono/half-gain-mono.so", "VST 2.4", "Half Gain Fixture", "", "hGfx"},
      {tree.home + "/.vst/program-gain.so", "VST 2.4", "Program Gain Fixture", "", "pgFx"},
      {tree.home + "/.vst/Drovanelle.so", "VST 2.4", "Drovanelle", "Vandrek", "qT7w"},
      {tree.lv2 + "/Drovanelle.lv2", "LV2", "Drovanelle", "Vandrek", "urn:vandrek:drovanelle"},
      {tree.vst3 + "/GainFixture.vst3", "VST 3", "Gain Fixture", "Fixture Works",
       "6A0C51E23F8B4D179E2A77C451B0D3A8"},
      {tree.home + "/.clap/gain.clap", "CLAP", "Fixture Gain", "Vandrek", "org.drovanelle.fixture.gain"},
      {tree.home + "/.clap/gain.clap", "CLAP", "Fixture Gain Mono", "Vandrek",
       "org.drovanelle.fixture.gain-mono"},
  };
  for (const Expected& e : described) {
    const JsonValue* entry = entryWithPath(plugins, e.path, e.id);
    ASSERT_NE(entry, nullptr) << e.path << "\n" << run.out;
    EXPECT_EQ((*entry)["format"].string(), e.format) << e.path;
    EXPECT_EQ((*entry)["name"].string(), e.name) << e.path;
    EXPECT_EQ((*entry)["vendor"].string(), e.vendor) << e.path;
    EXPECT_EQ((*entry)["id"].string(), e.id) << e.path;
  }
  const JsonValue::Array& skipped = (*listing)["skipped"].array();
  // Each reason is only a fragment to be found in the message. "crashed (signal" stops before the
  // signal's number, and the last two ask for no more than the module's name.
  const std::vector<std::pair<std::string, std::string>> broken = {
      {tree.home + "/.vst/broken/crashing.so", "crashed (signal"},
      {tree.home + "/.vst/broken/no-entry.so", "exports neither VSTPluginMain nor main"},
      {tree.home + "/.vst/broken/notes.so", "cannot load the plug-in"},
      // Shaped as plug-ins, with nothing loadable inside.
      {tree.vst3 + "/Far.vst3", "Far"},
      {tree.home + "/.clap/Near.clap", "Near.clap"},
  };
  for (const auto& [path, reason] : broken) {
    const JsonValue* entry = entryWithPath(skipped, path);
    ASSERT_NE(entry, nullptr) << path << "\n" << run.out;
    EXPECT_NE((*entry)["reason"].string().find(reason), std::string::npos) << (*entry)["reason"].string();
    // A module must be in one list or the other, so a skipped path may not turn up among the
    // plug-ins as well.
    EXPECT_EQ(entryWithPath(plugins, path), nullptr) << path;
  }

  // Folders are appended in the order reported, and comparing vectors checks that order too. A
  // format missing from the listing yields an empty vector through operator[], so the comparison
  // fails instead of throwing.
  std::map<std::string, std::vector<std::string>> folders;
  for (const JsonValue& format : (*listing)["folders"].array()) {
    for (const JsonValue& folder : format["searched"].array()) {
      folders[format["format"].string()].push_back(folder.string());
    }
  }
  const std::vector<std::string> standardVst = {tree.home + "/.vst", "/usr/local/lib/vst", "/usr/lib/vst"};
  EXPECT_EQ(folders["VST 2.4"], standardVst);
  // With its variable set, a format searches that folder alone; VST 2.4 and CLAP, with theirs
  // unset, search the home folder and then the two system ones.
  EXPECT_EQ(folders["LV2"], std::vector<std::string>{tree.lv2});
  EXPECT_EQ(folders["VST 3"], std::vector<std::string>{tree.vst3});
  const std::vector<std::string> standardClap = {tree.home + "/.clap", "/usr/local/lib/clap", "/usr/lib/clap"};
  EXPECT_EQ(folders["CLAP"], standardClap);
}

// The second, working module shows that the listing carries on past the one that hangs. HOME and
// the other formats' variables stay as they were, so the output may hold more than these two and
// is searched for fragments only.
TEST(List, GivesUpOnAModuleThatHangsAfterTheTimeout) {
  const ScratchDirectory scratch;
  Environment environment;
  environment.set("VST_PATH", scratch.path("vst"));
  link(hangingModulePath(), scratch.path("vst/hanging.so"));
  link(programFixturePluginPath(), scratch.path("vst/program-gain.so"));
  const ToolRun run = runTool({"list", "--timeout", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(scratch.path("vst/hanging.so") + ": gave no answer within 1 s when opened"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Program Gain Fixture"), std::string::npos) << run.out;
}

TEST(List, TextTableHasAColumnEachAndSaysWhatIsNotListed) {
  const PluginTree tree;
  const ToolRun run = runTool({"list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // rfind with position 0 can match only at the very start, so this says the output begins with
  // the header.
  EXPECT_EQ(run.out.rfind("FORMAT", 0), 0u) << run.out;
  // The format column is nine characters wide, padding included: "VST 2.4" takes two spaces,
  // "CLAP" five. The last row is not a plug-in but the line naming the folder searched for LV2,
  // where the path directly follows the format.
  const std::vector<std::string> rows = {
      "VST 2.4  Program Gain Fixture", "pgFx", tree.home + "/.vst/program-gain.so",
      "VST 3    Gain Fixture", "CLAP     Fixture Gain Mono", "crashed (signal",
      "LV2      " + tree.lv2};
  for (const std::string& row : rows) {
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
  }
}

TEST(List, VariablesReplaceOrAddToTheStandardFolders) {
  const PluginTree tree;
  // Declared after tree, so it is destroyed first and gives back the tree's values before the tree
  // restores the originals.
  Environment more;
  more.set("VST_PATH", tree.scratch.path("a") + ":~/elsewhere");
  more.set("LXVST_PATH", tree.scratch.path("b"));
  more.set("CLAP_PATH", tree.scratch.path("c"));
  const ToolRun run = runTool({"list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // VST_PATH is split at the colon, its ~ becomes HOME, and LXVST_PATH follows it. The closing
  // newline proves that no standard folder comes after them. None of the folders a, b and
  // elsewhere is created, yet each is still named.
  EXPECT_NE(run.out.find("VST 2.4  " + tree.scratch.path("a") + ", " + tree.home + "/elsewhere, " +
                         tree.scratch.path("b") + "\n"),
            std::string::npos)
      << run.out;
  // CLAP_PATH goes in front of the standard folders instead of replacing them, so the home folder
  // follows it and the trailing comma shows that more come after.
  EXPECT_NE(run.out.find("CLAP     " + tree.scratch.path("c") + ", " + tree.home + "/.clap, "),
            std::string::npos)
      << run.out;
}

TEST(PluginByName, FindsByNameOrIdAndRefusesAmbiguousAndUnknownNames) {
  const PluginTree tree;
  struct Case {
    std::string typed;
    int exitCode;
    std::vector<std::string> told;  // in standard output (0) or error (2)
  };
  // In order: a full name in other letter case, an ID in other letter case, a URI, a name shared
  // by two formats, the same name narrowed by a format prefix, and part of a name that fits one
  // plug-in. The rest must be refused with exit code 2; "Half Gain Fixture" is ambiguous because
  // two modules of the same format carry it.
  const std::vector<Case> cases = {
      {"program gain fixture", 0, {"plug-in " + tree.home + "/.vst/program-gain.so"}},
      {"PGFX", 0, {"plug-in " + tree.home + "/.vst/program-gain.so"}},
      {"urn:vandrek:drovanelle", 0, {"plug-in " + tree.lv2 + "/Drovanelle.lv2"}},
      // The same name in two formats: the first of the discovery table.
      {"Drovanelle", 0, {"plug-in " + tree.lv2 + "/Drovanelle.lv2"}},
      {"vst2:drovanelle", 0, {"plug-in " + tree.home + "/.vst/Drovanelle.so"}},
      {"Program Gain", 0, {"plug-in " + tree.home + "/.vst/program-gain.so"}},
      {"Half Gain Fixture", 2,
       {"could be any of 2 installed plug-ins", tree.home + "/.vst/half-gain.so",
        tree.home + "/.vst/mono/half-gain-mono.so"}},
      {"Gain Fixt", 2, {"could be any of 3 installed plug-ins"}},
      {"No Such Effect", 2, {"\"No Such Effect\" is no file", "drovanelle list"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = runTool({"info", "--plugin", c.typed});
    // EXPECT rather than ASSERT, so one failing case does not keep the others from running.
    EXPECT_EQ(run.exitCode, c.exitCode) << c.typed << "\n" << run.err;
    for (const std::string& text : c.told) {
      const std::string& where = c.exitCode == 0 ? run.out : run.err;
      EXPECT_NE(where.find(text), std::string::npos) << c.typed << ": " << text << "\n" << where;
    }
  }
}

TEST(PluginByName, RenderFindsThePluginByName) {
  const PluginTree tree;
  const ScratchDirectory work;
  const ToolRun run = runTool({"render", "-o", work.path("out.wav"), "--plugin", "Program Gain Fixture",
                               "--quiet"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Checked apart from the exit code, which alone would not show that a file was written.
  EXPECT_TRUE(fs::exists(work.path("out.wav")));
}

}  // namespace
