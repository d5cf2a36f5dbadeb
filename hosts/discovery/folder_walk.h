// The entries beneath the search folders that a format takes for its
// plug-ins, found by their names.
#pragma once

#include <string>
#include <vector>

// Every file or folder beneath the folders (subfolders included, symbolic
// links followed to a bounded depth) whose name ends in suffix, sorted, each
// once. A folder so named is taken whole; nothing inside it is searched, nor
// inside another format's bundle (.lv2, .vst3).
std::vector<std::string> entriesNamed(const std::vector<std::string>& folders,
                                      const std::string& suffix);
