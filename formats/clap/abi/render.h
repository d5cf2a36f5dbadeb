// Whether the plug-in renders against the clock or offline.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtRender[] = "clap.render";

using RenderMode = int32_t;
inline constexpr RenderMode kRenderRealtime = 0;
inline constexpr RenderMode kRenderOffline = 1;

struct PluginRender {
  // [main] True for a plug-in that cannot run offline (one that drives
  // hardware).
  bool (*hasHardRealtimeRequirement)(const Plugin* plugin);
  // [main]
  bool (*set)(const Plugin* plugin, RenderMode mode);
};

static_assert(sizeof(PluginRender) == 16);
static_assert(offsetof(PluginRender, set) == 8);

}  // namespace clap
