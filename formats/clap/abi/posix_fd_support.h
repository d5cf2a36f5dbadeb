// File descriptors the host watches in its own event loop and reports on its
// main thread (a window system connection, say). Reports repeat for as long
// as the condition holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtPosixFdSupport[] = "clap.posix-fd-support";

enum PosixFdFlags : uint32_t {
  kPosixFdRead = 1u << 0,
  kPosixFdWrite = 1u << 1,
  kPosixFdError = 1u << 2,
};

struct PluginPosixFdSupport {
  // [main] flags: what happened.
  void (*onFd)(const Plugin* plugin, int fd, uint32_t flags);
};

// Every call is [main]; flags: what to watch for.
struct HostPosixFdSupport {
  bool (*registerFd)(const Host* host, int fd, uint32_t flags);
  bool (*modifyFd)(const Host* host, int fd, uint32_t flags);
  bool (*unregisterFd)(const Host* host, int fd);
};

static_assert(sizeof(PluginPosixFdSupport) == 8);
static_assert(sizeof(HostPosixFdSupport) == 24);
static_assert(offsetof(HostPosixFdSupport, modifyFd) == 8);
static_assert(offsetof(HostPosixFdSupport, unregisterFd) == 16);

}  // namespace clap
