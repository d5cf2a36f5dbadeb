// The window background, bitmap 128: the panel with every section, name and
// switch position written on it, and the slider grooves and dark meters that
// the controls' own pictures are cut from.
#pragma once

#include "resources/skin_image.h"

namespace skin {

// The panel at `scale`: round(460 scale) x round(346 scale) pixels.
Image paintBackground(double scale);

}  // namespace skin
