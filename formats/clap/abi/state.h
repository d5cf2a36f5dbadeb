// Saving and restoring the plug-in's whole state through the host's streams.
#pragma once

#include <cstddef>

#include "formats/clap/abi/plugin.h"
#include "formats/clap/abi/stream.h"

namespace clap {

inline constexpr char kExtState[] = "clap.state";

struct PluginState {
  // [main]
  bool (*save)(const Plugin* plugin, const OutputStream* stream);
  // [main] False when the stream did not hold a state the plug-in accepts.
  bool (*load)(const Plugin* plugin, const InputStream* stream);
};

struct HostState {
  // [main] Something outside the parameters changed; parameter changes need
  // no such call.
  void (*markDirty)(const Host* host);
};

static_assert(sizeof(PluginState) == 16);
static_assert(offsetof(PluginState, load) == 8);
static_assert(sizeof(HostState) == 8);

}  // namespace clap
