// LV2 for the effect loader: a bundle folder with a manifest.
#pragma once

#include "hosts/effect/effect_format.h"

extern const EffectFormat kLv2EffectFormat;
