// Which of the host's threads the caller is on. The main thread is one OS
// thread for the plug-in's lifetime; the audio thread is a role that one
// thread at a time holds for an instance, possibly the main thread itself.
#pragma once

#include <cstddef>

#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtThreadCheck[] = "clap.thread-check";

// Both calls may come from any thread.
struct HostThreadCheck {
  bool (*isMainThread)(const Host* host);
  bool (*isAudioThread)(const Host* host);
};

static_assert(sizeof(HostThreadCheck) == 16);
static_assert(offsetof(HostThreadCheck, isAudioThread) == 8);

}  // namespace clap
