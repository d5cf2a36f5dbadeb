// A PNG writer of its own, so that a picture always encodes to the same bytes:
// no time stamp or other metadata, one compressed stream made by our own
// deflate, whatever zlib or libpng the machine has.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/skin_image.h"

namespace skin {

// The file: signature, IHDR (8-bit RGB), one IDAT, IEND.
std::vector<uint8_t> encodePng(const Image& image);

// A zlib stream of `data`: LZ77 with fixed Huffman codes in one block.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data);

}  // namespace skin
