// A picture of the window as the editor shows it, with the controls at
// assorted settings, for looking at the skin without a host.
#pragma once

#include <vector>

#include "resources/skin_bitmaps.h"

namespace skin {

Image renderPreview(const std::vector<SkinBitmap>& bitmaps);

}  // namespace skin
