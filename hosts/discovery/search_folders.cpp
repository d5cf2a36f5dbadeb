/*
 * Builds a format's folder list from its environment variables and the standard places. Both go
 * through addFolder, which expands the home folder, trims trailing slashes and drops empty or
 * repeated folders, so the first mention fixes a folder's place.
 */
#include "hosts/discovery/search_folders.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string home() {
  const char* value = std::getenv("HOME");
  return value == nullptr ? std::string() : std::string(value);
}

// With HOME=/home/u, "~/.vst/" becomes "/home/u/.vst"; "~name" stays as it is, and so does "/".
void addFolder(std::vector<std::string>& folders, std::string folder) {
  if (folder.rfind("~/", 0) == 0 || folder == "~") {
    if (home().empty()) return;
    folder = home() + folder.substr(1);
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return;
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

}  // namespace

std::vector<std::string> searchFolders(const SearchFolders& rule) {
  std::vector<std::string> fromVariables;
  bool anySet = false;
  for (const char* variable : rule.variables) {
    const char* value = std::getenv(variable);
    if (value == nullptr) continue;
    // A variable set to an empty text counts as set, so it can replace the standard folders with
    // none.
    anySet = true;
    std::string list = value;
    std::size_t start = 0;
    // The <= lets the end of the list through: "a:b" gives "a" at start 0 and "b" at 2, then start
    // 4 ends the loop.
    while (start <= list.size()) {
      const std::size_t colon = std::min(list.find(':', start), list.size());
      addFolder(fromVariables, list.substr(start, colon - start));
      start = colon + 1;
    }
  }
  std::vector<std::string> folders;
  if (anySet) {
    for (std::string& folder : fromVariables) addFolder(folders, folder);
    if (rule.variablesReplaceStandard) return folders;
  }
  const std::string name = rule.folderName;
  addFolder(folders, "~/." + name);
  addFolder(folders, "/usr/local/lib/" + name);
  addFolder(folders, "/usr/lib/" + name);
  return folders;
}
