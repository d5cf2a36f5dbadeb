// VST 2.4 for the effect loader: a shared object with a VST 2.4 entry point.
#pragma once

#include "hosts/effect/effect_format.h"

extern const EffectFormat kVst2EffectFormat;
