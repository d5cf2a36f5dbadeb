// The effect's editor object. It lives as long as the effect; while its window
// is closed it drops every call of setParameter.
#pragma once

#include <atomic>

#include "platform/gui/aeff_gui_editor.h"

class SorvoFilter;

class SorvoFilterEdit : public AEffGUIEditor {
 public:
  explicit SorvoFilterEdit(SorvoFilter* effect);
  ~SorvoFilterEdit() override;

  bool open(void* ptr) override;
  void close() override;
  // Any thread: parameter reflections and the engine's display messages.
  void setParameter(VstInt32 index, float value) override;

  bool isOpened() const { return opened.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> opened{false};
};
