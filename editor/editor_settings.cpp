/*
 * Finds, reads and writes the one-line file that holds the scale choice. Reading is strict:
 * whatever fails a check on the way gives a default ScaleChoice, so the caller is not told that
 * the file was bad. Writing makes the folders, fills a temporary file and renames it over the old
 * one. An empty path from editorSettingsPath is accepted by both: reading gives the defaults,
 * writing returns false.
 */
#include "editor/editor_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "resources/skin_layout.h"

namespace {

constexpr const char* kKey = "scale=";
constexpr const char* kFollow = "follow";
// More is no settings file of ours.
constexpr std::streamsize kLongestFile = 64;

// Each missing folder of the path, from the top.
bool makeFolders(const std::string& folder) {
  // Starting the search at 1 skips the leading slash: "/a/b" makes "/a", then "/a/b" once no
  // further slash is found.
  for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string editorSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (config != nullptr && config[0] == '/')
    return std::string(config) + "/drovanelle/editor.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::string(home) + "/.config/drovanelle/editor.conf";
  return {};
}

ScaleChoice readScaleChoice(const std::string& path) {
  const ScaleChoice defaults;
  if (path.empty()) return defaults;
  std::ifstream file(path, std::ios::binary);
  if (!file) return defaults;
  // One byte of room beyond the limit tells a file of 64 bytes, which may pass, from a longer one.
  std::string text(static_cast<std::size_t>(kLongestFile + 1), '\0');
  file.read(text.data(), kLongestFile + 1);
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > static_cast<std::size_t>(kLongestFile)) return defaults;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.rfind(kKey, 0) != 0) return defaults;
  const std::string value = text.substr(std::string(kKey).size());
  if (value == kFollow) return {true, 1.0};
  // Read and written without the host's locale, which may use a decimal comma.
  double scale = 0.0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
  // "1.5x" fails because the parse stops before the end, and the negated comparisons also turn
  // away a parsed NaN.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      !(scale >= skin::kSmallestScale) || !(scale <= skin::kLargestScale))
    return defaults;
  return {false, scale};
}

bool writeScaleChoice(const std::string& path, const ScaleChoice& choice) {
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos) return false;
  if (slash > 0 && !makeFolders(path.substr(0, slash))) return false;
  std::string text = kKey;
  if (choice.followScreen) {
    text += kFollow;
  } else {
    char number[32];
    const auto written = std::to_chars(number, number + sizeof number, choice.scale);
    text.append(number, written.ptr);
  }
  text += '\n';
  // In the same folder as the target, so the rename stays within one file system.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp creates the file for its owner alone.
  fchmod(fd, 0644);
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
