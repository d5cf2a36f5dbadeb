// VST 2.4's identity values in words, as `info` and the preset files show
// them.
#pragma once

#include <string>
#include <vector>

#include "formats/vst2/abi/vst2_abi.h"

// "qT7w" when the four bytes are printable, else the number in hexadecimal.
std::string uniqueIdText(VstInt32 id);
std::string categoryName(VstIntPtr category);
// Names of the flag bits that are set, e.g. "hasEditor", "canReplacing".
std::vector<std::string> flagNames(VstInt32 flags);
