/*
 * Moves state between a plug-in instance and a Vst3Preset. Saving asks the component first, since
 * a preset without its state is not made; loading checks class and chunk before it changes the
 * instance.
 */
#include "hosts/vst3/vst3_preset_state.h"

Vst3Preset presetOf(const Vst3Instance& instance) {
  const auto component = instance.componentState();
  if (!component) throw Vst3PresetError("the plug-in gives no state");
  Vst3Preset preset{instance.classId(), {{kComponentStateChunk, *component}}};
  // A controller with no state or an empty one adds no chunk, and loadPreset accepts a preset
  // without it.
  if (const auto controller = instance.controllerState(); controller && !controller->empty()) {
    preset.chunks.push_back({kControllerStateChunk, *controller});
  }
  return preset;
}

void loadPreset(const Vst3Instance& instance, const Vst3Preset& preset) {
  if (!(preset.classId == instance.classId())) {
    throw Vst3PresetError("the preset is for another plug-in (class " + uidToHex(preset.classId) + ")");
  }
  const Vst3PresetChunk* component = preset.find(kComponentStateChunk);
  if (component == nullptr) throw Vst3PresetError("the preset holds no component state");
  if (instance.setComponentState(component->data) != vst3::kResultOk) {
    throw Vst3PresetError("the plug-in refuses the preset's state");
  }
  if (const Vst3PresetChunk* controller = preset.find(kControllerStateChunk)) {
    instance.setControllerState(controller->data);
  }
}
