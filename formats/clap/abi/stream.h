// Byte streams the host lends for saving and loading state. Either side may
// move fewer bytes per call than asked, so both loop until done.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap {

struct InputStream {
  void* ctx;
  // The bytes read: 0 at the end, -1 on an error.
  int64_t (*read)(const InputStream* stream, void* buffer, uint64_t size);
};

struct OutputStream {
  void* ctx;
  // The bytes taken, -1 on an error.
  int64_t (*write)(const OutputStream* stream, const void* buffer, uint64_t size);
};

static_assert(sizeof(InputStream) == 16);
static_assert(offsetof(InputStream, read) == 8);
static_assert(sizeof(OutputStream) == 16);
static_assert(offsetof(OutputStream, write) == 8);

}  // namespace clap
