// The editor's bitmaps, compiled into the binary as PNG data and found by
// resource number. Nothing is read from disk at run time.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
  int32_t id;
  const unsigned char* png;
  std::size_t size;
};

// The PNG data of bitmap `id`, or null when the skin has no such bitmap.
const EmbeddedResource* findEmbeddedResource(int32_t id);
