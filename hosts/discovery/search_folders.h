// The folders a format's plug-ins are searched in: the standard ones under
// the home folder, /usr/local/lib and /usr/lib, and the folders the format's
// path variables name.
#pragma once

#include <string>
#include <vector>

struct SearchFolders {
  const char* folderName;  // "vst": ~/.vst, /usr/local/lib/vst, /usr/lib/vst
  std::vector<const char*> variables;  // colon-separated folder lists
  // Whether a variable that is set stands for the standard folders (as
  // lilv reads LV2_PATH) or adds to them (as CLAP defines CLAP_PATH).
  bool variablesReplaceStandard;
};

// The folders in search order, each once: the variables' in the order they
// are listed, "~/" expanded with HOME; without HOME no home folder.
std::vector<std::string> searchFolders(const SearchFolders& rule);
