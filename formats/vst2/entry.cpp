// The composition root: the plug-in's only exported symbols, and the one place
// where the effect meets its editor. The effect knows its editor only as the
// VST 2.4 layer's AEffEditor, and the editor knows the effect only as the
// EditedEffect it asks for values; the two adapters below join them.
#include "formats/vst2/entry.h"

#include <new>

#include "editor/edited_effect.h"
#include "editor/sorvo_filter_edit.h"
#include "formats/vst2/sorvo_filter.h"
#include "formats/vst2/abi/aeff_editor.h"

namespace {

// What the editor asks of the effect, answered by the effect object.
class EditedSorvoFilter final : public EditedEffect {
 public:
  explicit EditedSorvoFilter(SorvoFilter& edited) : effect(edited) {}

  float getParameter(int32_t index) override { return effect.getParameter(index); }
  void setParameter(int32_t index, float value) override { effect.setParameter(index, value); }
  void setParameterAutomated(int32_t index, float value) override {
    effect.setParameterAutomated(index, value);
  }
  void beginEdit(int32_t tag) override { effect.beginEdit(tag); }
  void endEdit(int32_t tag) override { effect.endEdit(tag); }
  void updateDisplay() override { effect.updateDisplay(); }
  void checkTempo() override { effect.checkTempo(); }
  bool requestEditorSize(int32_t width, int32_t height) override {
    return effect.sizeWindow(width, height);
  }

 private:
  SorvoFilter& effect;
};

// The editor behind the dispatcher's editor opcodes. It lives as long as the
// effect, which deletes it through its base class.
class SorvoFilterVstEditor final : public AEffEditor {
 public:
  explicit SorvoFilterVstEditor(SorvoFilter& effect) : edited(effect), editor(edited) {}

  bool getRect(ERect** result) override {
    const CRect& size = editor.getRect();
    rect.top = static_cast<int16_t>(size.top);
    rect.left = static_cast<int16_t>(size.left);
    rect.bottom = static_cast<int16_t>(size.bottom);
    rect.right = static_cast<int16_t>(size.right);
    *result = &rect;
    return true;
  }
  bool open(void* parent) override { return editor.open(parent); }
  void close() override { editor.close(); }
  void idle() override { editor.idle(); }
  void setParameter(VstInt32 index, float value) override { editor.setParameter(index, value); }
  bool writeSnapshot(const char* path) override { return editor.writeSnapshot(path); }
  bool setContentScale(float scale) override {
    editor.setScale(scale);
    return true;
  }

  SorvoFilterEdit& object() { return editor; }

 private:
  EditedSorvoFilter edited;
  SorvoFilterEdit editor;
  ERect rect{};
};

AEffEditor* createEditor(SorvoFilter& effect) { return new SorvoFilterVstEditor(effect); }

}  // namespace

AudioEffectX* createEffectInstance(audioMasterCallback master) {
  return new (std::nothrow) SorvoFilter(master, createEditor);
}

SorvoFilterEdit* editorObjectOf(AudioEffectX& effect) {
  auto* editor = dynamic_cast<SorvoFilterVstEditor*>(effect.getEditor());
  return editor ? &editor->object() : nullptr;
}

#define DROVANELLE_EXPORT extern "C" __attribute__((visibility("default")))

DROVANELLE_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
  if (audioMaster == nullptr) return nullptr;
  // The effect record does not exist yet, so the host is asked without one.
  if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  AudioEffectX* effect = createEffectInstance(audioMaster);
  return effect ? effect->getAeffect() : nullptr;
}

// The same entry under the name Mac OS X hosts look for.
DROVANELLE_EXPORT AEffect* main_macho(audioMasterCallback audioMaster) {
  return VSTPluginMain(audioMaster);
}
