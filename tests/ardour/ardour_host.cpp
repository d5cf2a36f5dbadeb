/*
 * Runs an installed Ardour on one plug-in from a private home folder and collects what its
 * programs print. findArdour picks the installation; the constructor then copies the plug-in below
 * the home folder and builds an environment in which the plug-in search paths lead only there or
 * to an empty folder. Scanning, building a session and exporting it each start one program through
 * run, which waits for it and returns its exit code and output. An export needs the session folder
 * that buildSession was given.
 */
#include "tests/ardour/ardour_host.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string readWholeFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every variable through which Ardour looks for plug-ins; all but the
// format's own point at an empty folder.
const char* const kPluginPathVariables[] = {"LXVST_PATH", "VST_PATH", "VST3_PATH", "LV2_PATH",
                                            "LADSPA_PATH"};

// Far beyond the few seconds a run takes.
constexpr std::chrono::seconds kLongestRun(60);

bool overridden(const std::string& entry, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // The "=" is part of the comparison, so HOME matches "HOME=/x" but not "HOMEPAGE=x".
    if (entry.compare(0, name.size() + 1, name + "=") == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<ArdourPrograms> findArdour() {
  std::optional<ArdourPrograms> found;
  int foundVersion = -1;
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/bin", error)) {
    // ardourN-lua, N the major version.
    const std::string name = entry.path().filename().string();
    const std::string prefix = "ardour";
    const std::string suffix = "-lua";
    // The length test demands at least one character between prefix and suffix: "ardour-lua" has
    // exactly 10 and is passed over, "ardour8-lua" has 11.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (number.find_first_not_of("0123456789") != std::string::npos) continue;
    const int version = std::stoi(number);
    ArdourPrograms programs{entry.path().string(), "/usr/bin/ardour" + number + "-export",
                            "/usr/lib/ardour" + number};
    // Versions are compared as numbers, so 10 beats 9, which text order would reverse. An
    // installation lacking its exporter or library folder does not count, even if it is the
    // newest.
    if (version > foundVersion && fs::exists(programs.exporter) &&
        fs::is_directory(programs.libraryDir)) {
      found = programs;
      foundVersion = version;
    }
  }
  return found;
}

ArdourHost::ArdourHost(ArdourPrograms ardour, PluginFormat plugin, std::string home)
    : programs(std::move(ardour)), format(std::move(plugin)), root(std::move(home)) {
  const std::string pluginFolder = root + "/" + (format.homeFolder.empty() ? "plugins" : format.homeFolder);
  const std::string emptyFolder = root + "/no-plugins";
  fs::create_directories(pluginFolder);
  fs::create_directories(emptyFolder);
  // A copy, dated an hour back: Ardour takes its VST scan cache only for a
  // module older than the cache to the second, and a plug-in linked in the
  // second before the test would be left out.
  pluginCopy = pluginFolder + "/" + fs::path(format.builtPath).filename().string();
  // Throws if the copied files already exist there, since no overwrite option is given; each host
  // therefore needs a fresh home folder.
  fs::copy(format.builtPath, pluginCopy, fs::copy_options::recursive);
  const fs::file_time_type anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(pluginCopy, anHourAgo);
  // A bundle's binary too: Ardour compares the cache with the module inside.
  if (fs::is_directory(pluginCopy)) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pluginCopy))
      fs::last_write_time(entry.path(), anHourAgo);
  }

  // The inherited values of these variables are dropped before the new ones are added. Two entries
  // for one name would leave it to the started program which of them counts.
  std::vector<std::string> names{"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "LD_LIBRARY_PATH"};
  names.insert(names.end(), std::begin(kPluginPathVariables), std::end(kPluginPathVariables));
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!overridden(*entry, names)) environment.emplace_back(*entry);
  }
  environment.push_back("HOME=" + root);
  environment.push_back("XDG_CONFIG_HOME=" + root + "/config");
  environment.push_back("XDG_CACHE_HOME=" + root + "/cache");
  environment.push_back("XDG_DATA_HOME=" + root + "/data");
  // The scanners run without Ardour's wrapper scripts, which set this.
  environment.push_back("LD_LIBRARY_PATH=" + programs.libraryDir);
  for (const char* variable : kPluginPathVariables) {
    // Just the variable named by the format leads to the copy. If the format names none of the
    // five, all of them point at the empty folder.
    environment.push_back(std::string(variable) + "=" +
                          (format.pathVariable == variable ? pluginFolder : emptyFolder));
  }
}

ProcessRun ArdourHost::scan() const {
  // A format without a scanner counts as a successful scan with no output.
  if (format.scanner.empty()) return {0, false, ""};
  return run({programs.libraryDir + "/" + format.scanner, "-f", pluginCopy});
}

std::string ArdourHost::scanLogEntry() const {
  // LV2 plug-ins are logged by URI, the others by their module's path.
  const std::string key = format.luaType == "LV2" ? format.luaId : pluginCopy;
  std::error_code error;
  // The first scan_log found decides: if it does not name the plug-in, the search ends with an
  // empty string, the same result as having no log at all.
  for (const auto& entry : fs::recursive_directory_iterator(root + "/config", error)) {
    if (entry.path().filename() != "scan_log") continue;
    const std::string log = readWholeFile(entry.path().string());
    const std::size_t at = log.find("path=\"" + key + "\"");
    if (at == std::string::npos) return "";
    // Widens the match to the whole element, from the "<" before the path to the "/>" after it. In
    // <a path="k"/> the "/>" is at 11, so 11 + 2 - 0 = 13 characters are returned. Without a
    // closing "/>" the rest of the log is.
    const std::size_t begin = log.rfind('<', at);
    const std::size_t end = log.find("/>", at);
    return log.substr(begin, end == std::string::npos ? std::string::npos : end + 2 - begin);
  }
  return "";
}

ProcessRun ArdourHost::buildSession(const std::string& folder, const std::string& program,
                                    double tempo,
                                    const std::vector<ParameterValue>& parameters) const {
  char tempoText[32];
  // 17 significant digits carry a double through text unchanged, so the session gets exactly the
  // tempo asked for.
  std::snprintf(tempoText, sizeof tempoText, "%.17g", tempo);
  // The script gets its arguments by position, so this order must match what it reads. The session
  // is named after the last component of its folder, and the parameters follow at the end.
  std::vector<std::string> argv{programs.lua,
                                DROVANELLE_ARDOUR_SESSION_SCRIPT,
                                folder,
                                fs::path(folder).filename().string(),
                                format.luaType,
                                format.luaId,
                                program,
                                tempoText};
  for (const ParameterValue& parameter : parameters) {
    char text[48];
    // Parameter 3 at 0.5 becomes "3=0.5". Nine significant digits are enough to restore a float
    // exactly.
    std::snprintf(text, sizeof text, "%d=%.9g", parameter.index, parameter.value);
    argv.emplace_back(text);
  }
  return run(argv);
}

ProcessRun ArdourHost::exportSession(const std::string& folder, const std::string& output) const {
  return run({programs.exporter, "-b", "float", "-o", output, folder,
              fs::path(folder).filename().string()});
}

ProcessRun ArdourHost::run(const std::vector<std::string>& args) const {
  // Each run overwrites this file, so two runs of one host must not overlap.
  const std::string outputPath = root + "/last-run.txt";
  // posix_spawn wants arrays of writable char pointers ended by a null. The pointers lead into
  // these local copies, which must stay unchanged until the child has been started.
  std::vector<std::string> argvStrings = args;
  std::vector<char*> argv;
  for (std::string& arg : argvStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environmentStrings = environment;
  std::vector<char*> envp;
  for (std::string& entry : environmentStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Has to follow the opening of standard output. Both streams then share one file and one write
  // position, so neither overwrites the other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
  pid_t child = 0;
  // posix_spawn does not search PATH, so args[0] must be the path of the program. It returns an
  // error number directly, 0 meaning success.
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  // A hung host ends here, with what it printed, rather than at CTest's
  // timeout without it.
  const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
  int status = 0;
  ProcessRun result;
  // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can check the deadline
  // every 20 ms.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Waits without a time limit, as SIGKILL cannot be caught or ignored. This also removes the
      // dead process and fills in `status` for the exit code below.
      waitpid(child, &status, 0);
      result.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Follows the shell's convention for a death by signal: SIGKILL, number 9, gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.output = readWholeFile(outputPath);
  if (result.hung) result.output += "\n[killed: still running after 60 s]\n";
  return result;
}

std::string sessionFile(const std::string& folder) {
  // "/tmp/take" gives "/tmp/take/take.ardour". The folder must not end in a slash, since its last
  // component would then be empty.
  return folder + "/" + fs::path(folder).filename().string() + ".ardour";
}
