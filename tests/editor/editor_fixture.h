// An effect linked into the test, with a host callback that records what the
// effect tells the host, and its editor opened offscreen.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "editor/edited_effect.h"
#include "editor/sorvo_filter_edit.h"
#include "effect/sorvo_filter.h"
#include "platform/gui/cframe.h"
#include "platform/vst/aeff_editor.h"
#include "tests/editor/pixels.h"

struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
  float opt;
};

class RecordingHost {
 public:
  static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr,
                            void*, float opt) {
    if (effect && effect->user) static_cast<RecordingHost*>(effect->user)->record(opcode, index, opt);
    return opcode == audioMasterVersion ? 2400 : 0;
  }

  std::vector<HostCall> calls(VstInt32 opcode) const {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<HostCall> result;
    for (const HostCall& call : recorded)
      if (call.opcode == opcode) result.push_back(call);
    return result;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex);
    recorded.clear();
  }

 private:
  void record(VstInt32 opcode, VstInt32 index, float opt) {
    std::lock_guard<std::mutex> lock(mutex);
    recorded.push_back({opcode, index, opt});
  }

  mutable std::mutex mutex;
  std::vector<HostCall> recorded;
};

// The effect and its editor joined as the plug-in's entry point joins them
// (effect/entry.cpp), with the editor object at hand for the tests.
class EditedFilter final : public EditedEffect {
 public:
  explicit EditedFilter(SorvoFilter& edited) : effect(edited) {}

  float getParameter(int32_t index) override { return effect.getParameter(index); }
  void setParameter(int32_t index, float value) override { effect.setParameter(index, value); }
  void setParameterAutomated(int32_t index, float value) override {
    effect.setParameterAutomated(index, value);
  }
  void beginEdit(int32_t tag) override { effect.beginEdit(tag); }
  void endEdit(int32_t tag) override { effect.endEdit(tag); }
  void updateDisplay() override { effect.updateDisplay(); }
  void checkTempo() override { effect.checkTempo(); }

 private:
  SorvoFilter& effect;
};

class EditorOfFilter final : public AEffEditor {
 public:
  explicit EditorOfFilter(SorvoFilter& effect) : edited(effect), editor(edited) {}
  static AEffEditor* create(SorvoFilter& effect) { return new EditorOfFilter(effect); }

  // The tests ask the editor itself for its size.
  bool getRect(ERect**) override { return false; }
  bool open(void* parent) override { return editor.open(parent); }
  void close() override { editor.close(); }
  void idle() override { editor.idle(); }
  void setParameter(VstInt32 index, float value) override { editor.setParameter(index, value); }
  bool writeSnapshot(const char* path) override { return editor.writeSnapshot(path); }

 private:
  EditedFilter edited;

 public:
  SorvoFilterEdit editor;
};

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() { effect.getAeffect()->user = &host; }

  SorvoFilterEdit& editor() { return static_cast<EditorOfFilter*>(effect.getEditor())->editor; }
  void openEditor() { ASSERT_TRUE(editor().open(nullptr)); }
  CFrame& frame() { return *editor().getFrame(); }
  void idle(int times = 1) {
    for (int i = 0; i < times; ++i) editor().idle();
  }
  CColor pixel(int32_t x, int32_t y) { return pixelOf(frame().getSurface(), x, y); }
  // The view the editor created n-th (from 0), in drawing order.
  CControl* view(std::size_t n) { return frame().getViews().at(n); }

  RecordingHost host;
  SorvoFilter effect{&RecordingHost::callback, EditorOfFilter::create};
};
