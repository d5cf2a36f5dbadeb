// Debian's Ardour, run headless as a user's scripts would run it, in a private
// home: its own configuration, caches and plug-in folders, which hold only the
// plug-in under test, so that nothing of the machine's user is picked up.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The installed Ardour's programs.
struct ArdourPrograms {
  std::string lua;         // ardourN-lua: sessions made and saved from a Lua script
  std::string exporter;    // ardourN-export: a saved session rendered to a file
  std::string libraryDir;  // /usr/lib/ardourN: the plug-in scanners and their libraries
};

// Nothing when Ardour is not installed.
std::optional<ArdourPrograms> findArdour();

// How Ardour finds and names one plug-in format.
struct PluginFormat {
  std::string name;          // as the tests print it
  std::string builtPath;     // the built module or bundle folder
  std::string pathVariable;  // the search-path variable Ardour reads for the format
  std::string luaType;       // the format in ARDOUR.PluginType
  std::string luaId;         // what ARDOUR.LuaAPI.new_plugin looks the plug-in up by
  std::string scanner;       // Ardour's scanner in libraryDir, "" where Ardour reads the
                             // plug-in's description itself
  // Whether Ardour sets the format's switches in positions (VST 3's plain
  // units) rather than in the normalised values the cases give.
  bool switchesInPositions = false;
  // A folder of the private home in which the copy goes, for a format whose
  // path variable a headless Ardour does not read (7.3 reads VST3_PATH only
  // into a GUI's first configuration); empty: the variable's folder.
  std::string homeFolder;
};

struct ProcessRun {
  int exitCode = -1;   // 128 + the signal when one ended it
  bool hung = false;   // killed after a minute
  std::string output;  // standard output and standard error
};

// A parameter as Ardour's and drovanelle's command lines take it.
struct ParameterValue {
  int index;
  float value;
};

class ArdourHost {
 public:
  // root: an empty folder, the host's home; the plug-in is copied into it.
  ArdourHost(ArdourPrograms programs, PluginFormat format, std::string root);

  // Ardour's own scanner on the copy (empty run for a format without one).
  ProcessRun scan() const;
  // What Ardour's scan log says of the copy: its entry, "" without one.
  std::string scanLogEntry() const;
  // A saved session in folder, made by tests/ardour/build_session.lua.
  ProcessRun buildSession(const std::string& folder, const std::string& program, double tempo,
                          const std::vector<ParameterValue>& parameters) const;
  // ardourN-export of the session in folder to a 32-bit float WAV file.
  ProcessRun exportSession(const std::string& folder, const std::string& output) const;

 private:
  ProcessRun run(const std::vector<std::string>& argv) const;

  ArdourPrograms programs;
  PluginFormat format;
  std::string root;
  std::string pluginCopy;
  std::vector<std::string> environment;
};

// The session file's name in a folder buildSession made.
std::string sessionFile(const std::string& folder);
