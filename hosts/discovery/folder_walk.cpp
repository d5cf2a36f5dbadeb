/*
 * Walks each folder recursively, collects the paths whose names end in the suffix, then sorts them
 * and drops repeats. An error ends the walk of one folder, not the search, so a missing folder
 * adds nothing.
 */
#include "hosts/discovery/folder_walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Deep enough for any installer's layout, shallow enough that a link that
// points back up ends the walk.
constexpr int kMaxDepth = 8;

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isForeignBundle(const std::string& name) {
  return endsWith(name, ".lv2") || endsWith(name, ".vst3");
}

}  // namespace

std::vector<std::string> entriesNamed(const std::vector<std::string>& folders,
                                      const std::string& suffix) {
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    std::error_code error;
    fs::recursive_directory_iterator walk(
        folder, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied,
        error);
    if (error) continue;
    for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
      if (error) break;
      const std::string name = walk->path().filename().string();
      // Follows symbolic links, so a link to a folder counts as one. A failure, as with a dangling
      // link, gives false, and the next increment resets error.
      const bool folderEntry = walk->is_directory(error);
      if (endsWith(name, suffix) && (folderEntry || walk->is_regular_file(error))) {
        found.push_back(walk->path().string());
        if (folderEntry) walk.disable_recursion_pending();
      } else if (folderEntry && (isForeignBundle(name) || walk.depth() >= kMaxDepth)) {
        walk.disable_recursion_pending();
      }
    }
  }
  std::sort(found.begin(), found.end());
  // unique drops only neighbours that are equal, so the sort must come first. Repeats arise when
  // one search folder lies inside another.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}
