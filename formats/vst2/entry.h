// The effect as the plug-in's entry points create it: the effect object with
// its editor.
#pragma once

#include "formats/vst2/abi/audio_effect_x.h"

class SorvoFilterEdit;

// Null when the effect cannot be made.
AudioEffectX* createEffectInstance(audioMasterCallback master);

// The editor object inside an effect that createEffectInstance made, for
// callers that drive the editor in the same process (the editor's tests);
// null for any other effect.
SorvoFilterEdit* editorObjectOf(AudioEffectX& effect);
