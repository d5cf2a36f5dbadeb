// An instance's state as a preset file holds it: the component's state in
// "Comp", the controller's in "Cont", under the component's class id.
#pragma once

#include "hosts/vst3/vst3_instance.h"
#include "hosts/vst3/vst3_preset_file.h"

// Throws Vst3PresetError when the component gives no state.
Vst3Preset presetOf(const Vst3Instance& instance);
// The component's state, then the controller's when the preset has one.
// Throws Vst3PresetError, leaving the instance as it was, when the preset is
// for another class, has no component state or the component refuses it.
void loadPreset(const Vst3Instance& instance, const Vst3Preset& preset);
