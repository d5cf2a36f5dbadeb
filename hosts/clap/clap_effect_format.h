// CLAP for the effect loader: a module file named *.clap.
#pragma once

#include "hosts/effect/effect_format.h"

extern const EffectFormat kClapEffectFormat;
