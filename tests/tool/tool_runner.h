// Runs the built drovanelle executable as a subprocess, as a user or a script
// would, and keeps what it printed.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ToolRun runTool(const std::vector<std::string>& args);

// Paths of the things under test, set by the build.
std::string toolPath();
std::string drovanellePluginPath();
std::string drovanelleBundlePath();
std::string monoFixturePluginPath();
std::string halfGainFixturePluginPath();
std::string programFixturePluginPath();  // programs as parameter values
std::string chunkFixturePluginPath();    // programs in chunks
// Modules whose VST 2.4 entry crashes, and one whose entry never returns.
std::string crashingModulePath();
std::string hangingModulePath();
std::string vst3FixtureBundlePath();
std::string clapFixturePath();
// The fixture effect of a channel layout, "INxOUT" as tests/CMakeLists.txt
// builds them (1x1, 2x2, 1x2-legacy, 2x1, 2x6, 0x2, 2x2-none).
std::string fixturePluginPath(const std::string& layout);

// A fresh, empty directory for one test, removed with everything in it when
// the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string path(const std::string& name) const { return root + "/" + name; }
  // Names of the entries, hidden ones included, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string root;
};
