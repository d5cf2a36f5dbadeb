// Writes the C++ source that carries the encoded bitmaps in the binary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skin {

struct EncodedBitmap {
  int32_t id;
  std::vector<uint8_t> png;
};

// The source defining kEmbeddedResources (resources/embedded_table.h).
std::string embedSource(const std::vector<EncodedBitmap>& bitmaps);

}  // namespace skin
