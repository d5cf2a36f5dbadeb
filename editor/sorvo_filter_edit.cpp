#include "editor/sorvo_filter_edit.h"

#include "effect/sorvo_filter.h"

SorvoFilterEdit::SorvoFilterEdit(SorvoFilter* effect) : AEffGUIEditor(effect) {}

SorvoFilterEdit::~SorvoFilterEdit() = default;

bool SorvoFilterEdit::open(void* ptr) {
  AEffGUIEditor::open(ptr);
  opened.store(true, std::memory_order_release);
  return true;
}

void SorvoFilterEdit::close() {
  opened.store(false, std::memory_order_release);
  AEffGUIEditor::close();
}

void SorvoFilterEdit::setParameter(VstInt32, float) {
  if (!isOpened()) return;
}
