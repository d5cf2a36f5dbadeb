// VST 3 for the effect loader: a Name.vst3 bundle folder, or its binary.
#pragma once

#include "hosts/effect/effect_format.h"

extern const EffectFormat kVst3EffectFormat;
