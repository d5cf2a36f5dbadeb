// All pictures of the editor's skin, by resource number.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/skin_image.h"

namespace skin {

struct SkinBitmap {
  int32_t id;
  Image image;
};

// Whether the editor gives bitmap `id` the transparent colour, so that its
// pixels of that colour show the window behind.
bool isKeyed(int32_t id);

// The 50 bitmaps 128..178 without 176, in ascending order, painted for the
// editor at `scale` (1 to 3): each is as large as its box scaled (see
// scaledBox), the background the window scaled.
std::vector<SkinBitmap> renderSkin(double scale);

// The bitmap numbered `id` of `bitmaps`, which must hold it.
const Image& bitmapOf(const std::vector<SkinBitmap>& bitmaps, int32_t id);

}  // namespace skin
