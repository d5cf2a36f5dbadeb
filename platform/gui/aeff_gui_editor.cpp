/*
 * Ties an editor to its effect and owns the frame while the editor is open. Opening only keeps the
 * host's window; closing deletes the frame. Idle calls do nothing without a frame.
 */
#include "platform/gui/aeff_gui_editor.h"

#include "platform/gui/cframe.h"
#include "platform/vst/audio_effect_x.h"

AEffGUIEditor::AEffGUIEditor(AudioEffectX* owner) : effect(owner) {
  if (effect) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() { delete frame; }

bool AEffGUIEditor::getRect(ERect** result) {
  *result = &rect;
  return true;
}

bool AEffGUIEditor::open(void* ptr) {
  systemWindow = ptr;
  return true;
}

void AEffGUIEditor::close() {
  delete frame;
  // Cleared so that a later idle call returns early and the destructor does not delete the frame
  // twice.
  frame = nullptr;
  systemWindow = nullptr;
}

void AEffGUIEditor::idle() { doIdleStuff(); }

void AEffGUIEditor::setParameter(VstInt32, float) {}

void AEffGUIEditor::beginEdit(VstInt32 index) {
  if (effect) effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(VstInt32 index) {
  if (effect) effect->endEdit(index);
}

void AEffGUIEditor::doIdleStuff() {
  if (frame == nullptr) return;
  applyPendingUpdates();
  frame->idle();
}
