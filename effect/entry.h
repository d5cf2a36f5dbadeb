// The effect as the plug-in's entry points create it: the effect object with
// its editor.
#pragma once

#include "platform/vst/audio_effect_x.h"

// Null when the effect cannot be made.
AudioEffectX* createEffectInstance(audioMasterCallback master);
