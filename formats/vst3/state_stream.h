// The tier's state blob through a host's byte stream, which may move fewer
// bytes per call than asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/vst3/abi/vst3_factory.h"

namespace drovanelle_vst3 {

// Everything the stream holds from its position on, up to `limit` bytes
// and one more (so that a longer stream shows as one).
std::vector<uint8_t> readStream(vst3::IBStream* stream, std::size_t limit);
bool writeStream(vst3::IBStream* stream, std::span<const uint8_t> bytes);

}  // namespace drovanelle_vst3
