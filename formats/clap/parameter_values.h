// The 30 parameters as CLAP describes them: ID = catalogue index; a
// continuous parameter keeps the normalised range 0..1 of the VST 2.4 build,
// a switch or on/off parameter counts its positions 0..n-1 as a stepped enum,
// position p being the value p / (n - 1) the editor's switch sends.
#pragma once

#include <cstdint>

#include "formats/clap/abi/params.h"

// False outside 0..29.
bool describeParameter(uint32_t index, clap::ParamInfo& info);
// The plain value CLAP reports for the tier's value: the position a switch
// takes (as the engine truncates it), on above one half for an on/off
// parameter, the value itself otherwise.
double plainOfValue(int32_t index, float value);
// The tier's value for a plain value from the host; a switch's fraction is
// truncated, as CLAP asks of stepped parameters.
float valueOfPlain(int32_t index, double plain);
