// Drovanelle's own extension: the counts of the display messages the effect
// has sent its editor so far, for a host that reports how many sweeps a
// render triggered (the VST 2.4 build answers the same through a vendor
// opcode). A vendor extension, so its ID lives in our reverse-domain space.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtDisplayTally[] = "com.vandrek.drovanelle.display-tally/1";

struct DisplayTally {
  int32_t sweepStarts;
  int32_t tracePoints;
  int32_t silenceNotices;
  int32_t clipLamps;
};

struct PluginDisplayTally {
  // [main] The counts since the instance was created.
  void (*read)(const Plugin* plugin, DisplayTally* tally);
};

static_assert(sizeof(DisplayTally) == 16);
static_assert(sizeof(PluginDisplayTally) == 8);

}  // namespace clap
