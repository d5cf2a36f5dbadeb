// Messages from the plug-in to the host's log.
#pragma once

#include <cstdint>

#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtLog[] = "clap.log";

using LogSeverity = int32_t;
inline constexpr LogSeverity kLogDebug = 0;
inline constexpr LogSeverity kLogInfo = 1;
inline constexpr LogSeverity kLogWarning = 2;
inline constexpr LogSeverity kLogError = 3;
inline constexpr LogSeverity kLogFatal = 4;
// Reports of the other side breaking the rules.
inline constexpr LogSeverity kLogHostMisbehaving = 5;
inline constexpr LogSeverity kLogPluginMisbehaving = 6;

struct HostLog {
  // [any thread]
  void (*log)(const Host* host, LogSeverity severity, const char* message);
};

static_assert(sizeof(HostLog) == 8);

}  // namespace clap
