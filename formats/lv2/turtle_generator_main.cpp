// Writes the bundle's Turtle files:
//   drovanelle-lv2-turtle DIR DSP_BINARY UI_BINARY|- MINOR MICRO
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "formats/lv2/bundle_turtle.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffered text, so testing the stream afterwards also catches a write that
  // fails only then, as on a full disk.
  out.close();
  if (!out) {
    std::fprintf(stderr, "drovanelle-lv2-turtle: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Five arguments plus the program name.
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s DIR DSP_BINARY UI_BINARY|- MINOR MICRO\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  BundleNames names;
  names.dspBinary = argv[2];
  if (std::string(argv[3]) != "-") names.uiBinary = argv[3];
  names.minorVersion = std::atoi(argv[4]);
  names.microVersion = std::atoi(argv[5]);

  // The first failure stops the chain: files already written stay, later ones are not attempted,
  // and the exit code is 1.
  bool written = writeFile(dir + "/" + kManifestFile, manifestTurtle(names)) &&
                 writeFile(dir + "/" + kPluginFile, pluginTurtle(names)) &&
                 writeFile(dir + "/" + kPresetsFile, presetsTurtle());
  // A UI argument of "-" left uiBinary empty, so no UI file is written and the run still succeeds.
  if (written && !names.uiBinary.empty())
    written = writeFile(dir + "/" + kUiFile, uiTurtle(names));
  return written ? 0 : 1;
}
