// The window background, bitmap 128: the panel with every section, name and
// switch position written on it, and the slider grooves and dark meters that
// the controls' own pictures are cut from.
#pragma once

#include "resources/skin_image.h"

namespace skin {

Image paintBackground();

}  // namespace skin
