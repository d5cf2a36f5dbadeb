/*
 * Starts the tool as a child process with its output sent to files, waits for it, and hands back
 * the exit code and both texts. Each run gets its own scratch directory for those files, which is
 * read before it is removed at the end of the call. The paths of the tool and the plug-ins are
 * macros that the build must define.
 */
#include "tests/tool/tool_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves it to the program to declare this; it hands the test's own environment on to the
// child.
extern char** environ;

namespace {

std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string toolPath() { return DROVANELLE_TOOL_PATH; }
std::string drovanellePluginPath() { return DROVANELLE_PLUGIN_PATH; }
std::string drovanelleBundlePath() { return DROVANELLE_LV2_BUNDLE; }
std::string monoFixturePluginPath() { return FIXTURE_1x1_PATH; }
std::string halfGainFixturePluginPath() { return FIXTURE_2x2_PATH; }
std::string programFixturePluginPath() { return PROGRAM_FIXTURE_PLUGIN_PATH; }
std::string chunkFixturePluginPath() { return CHUNK_FIXTURE_PLUGIN_PATH; }
std::string crashingModulePath() { return CRASHING_MODULE_PATH; }
std::string hangingModulePath() { return HANGING_MODULE_PATH; }
std::string vst3FixtureBundlePath() { return VST3_FIXTURE_BUNDLE_PATH; }
std::string clapFixturePath() { return CLAP_FIXTURE_PATH; }
// An unknown layout gives an empty path, not an error.
std::string fixturePluginPath(const std::string& layout) {
  if (layout == "1x1") return FIXTURE_1x1_PATH;
  if (layout == "2x2") return FIXTURE_2x2_PATH;
  if (layout == "1x2-legacy") return FIXTURE_1x2_legacy_PATH;
  if (layout == "2x1") return FIXTURE_2x1_PATH;
  if (layout == "2x6") return FIXTURE_2x6_PATH;
  if (layout == "0x2") return FIXTURE_0x2_PATH;
  if (layout == "2x2-none") return FIXTURE_2x2_none_PATH;
  return {};
}

// Files instead of pipes: however much the child prints, it cannot block on a full pipe while the
// parent waits.
ToolRun runTool(const std::vector<std::string>& args) {
  const ScratchDirectory capture;
  const std::string outPath = capture.path("stdout");
  const std::string errPath = capture.path("stderr");
  std::vector<std::string> argvStrings{toolPath()};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argvStrings, which must not change until the child is started.
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is empty, so a child that reads it gets end of file and does not wait for a
  // terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + toolPath());
  int status = 0;
  waitpid(child, &status, 0);

  ToolRun run;
  // A child killed by a signal is reported as a shell does it: SIGSEGV, 11 on Linux, gives 139.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = readWholeFile(outPath);
  run.err = readWholeFile(errPath);
  return run;
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "drovanelle-tool-XXXXXX").string();
  // mkdtemp creates the directory and writes its real name over the Xs in place.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  root = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code remove_all reports failure without throwing, as a destructor needs.
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> ScratchDirectory::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order, so tests need it sorted.
  std::sort(names.begin(), names.end());
  return names;
}
