// The plug-in's processing delay in frames.
#pragma once

#include <cstdint>

#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtLatency[] = "clap.latency";

struct PluginLatency {
  // [main, during activate or active]
  uint32_t (*get)(const Plugin* plugin);
};

struct HostLatency {
  // [main, during activate only] The latency may change there and nowhere
  // else; an active plug-in asks for a restart instead.
  void (*changed)(const Host* host);
};

static_assert(sizeof(PluginLatency) == 8);
static_assert(sizeof(HostLatency) == 8);

}  // namespace clap
