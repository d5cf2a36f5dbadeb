// Periodic calls on the host's main thread, for work a plug-in would
// otherwise need a thread of its own for (an editor's idle, say).
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/events.h"
#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtTimerSupport[] = "clap.timer-support";

struct PluginTimerSupport {
  // [main]
  void (*onTimer)(const Plugin* plugin, Id timerId);
};

struct HostTimerSupport {
  // [main] The host may stretch short periods; 30 Hz should pass.
  bool (*registerTimer)(const Host* host, uint32_t periodMs, Id* timerId);
  // [main]
  bool (*unregisterTimer)(const Host* host, Id timerId);
};

static_assert(sizeof(PluginTimerSupport) == 8);
static_assert(sizeof(HostTimerSupport) == 16);
static_assert(offsetof(HostTimerSupport, unregisterTimer) == 8);

}  // namespace clap
