// An effect linked into the test, made as the entry point makes it, with a
// host callback that records what the effect tells the host, and its editor
// opened offscreen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "editor/sorvo_filter_edit.h"
#include "formats/vst2/entry.h"
#include "gui/cframe.h"
#include "tests/editor/pixels.h"

struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
  float opt;
};

// Finds its object through the `user` field of the effect, since the callback is a plain static
// function. The mutex lets the effect report from one thread while the test reads on another.
class RecordingHost {
 public:
  static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr,
                            void*, float opt) {
    if (effect && effect->user) static_cast<RecordingHost*>(effect->user)->record(opcode, index, opt);
    // The version query is answered even without a recorder attached, so it works before the
    // fixture has set `user`.
    return opcode == audioMasterVersion ? 2400 : 0;
  }

  // Returns copies in the order they came in, so the list stays valid after clear() and further
  // recording.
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

class EditorTest : public ::testing::Test {
 protected:
  // Runs after the effect is built, so host calls made during its construction are not recorded.
  EditorTest() { effect.getAeffect()->user = &host; }

  SorvoFilterEdit& editor() { return *editorObjectOf(effect); }
  void openEditor() { ASSERT_TRUE(editor().open(nullptr)); }
  CFrame& frame() { return *editor().getFrame(); }
  void idle(int times = 1) {
    for (int i = 0; i < times; ++i) editor().idle();
  }
  CColor pixel(int32_t x, int32_t y) { return pixelOf(frame().getSurface(), x, y); }
  // The view the editor created n-th (from 0), in drawing order.
  CControl* view(std::size_t n) { return frame().getViews().at(n); }

  RecordingHost host;
  std::unique_ptr<AudioEffectX> made{createEffectInstance(&RecordingHost::callback)};
  AudioEffectX& effect = *made;
};
