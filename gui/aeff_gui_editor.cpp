/*
 * Closing leaves the frame pointer null, so a second close deletes nothing and a later idle
 * returns early.
 */
#include "gui/aeff_gui_editor.h"

#include "gui/cframe.h"

AEffGUIEditor::~AEffGUIEditor() { delete frame; }

bool AEffGUIEditor::open(void* ptr) {
  systemWindow = ptr;
  return true;
}

void AEffGUIEditor::close() {
  delete frame;
  frame = nullptr;
  systemWindow = nullptr;
}

void AEffGUIEditor::idle() { doIdleStuff(); }

void AEffGUIEditor::setParameter(int32_t, float) {}

void AEffGUIEditor::contextClickOnBackground(CPoint) {}

void AEffGUIEditor::doIdleStuff() {
  if (frame == nullptr) return;
  // Runs first, so this same idle draws the stored values.
  applyPendingUpdates();
  frame->idle();
}
