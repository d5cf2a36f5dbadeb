// Editor base of our VST 2.4 layer: holds the editor rectangle, the host's
// window and the frame of an open editor, and forwards edit gestures to the
// effect. Threads: getRect, open, close, idle and doIdleStuff run on the host's
// user-interface thread; setParameter may be entered from any thread.
#pragma once

#include "platform/vst/vst2_abi.h"

class AudioEffectX;
class CFrame;

class AEffGUIEditor {
 public:
  // Becomes the effect's editor.
  explicit AEffGUIEditor(AudioEffectX* effect);
  // Deletes a frame the host left open.
  virtual ~AEffGUIEditor();

  AEffGUIEditor(const AEffGUIEditor&) = delete;
  AEffGUIEditor& operator=(const AEffGUIEditor&) = delete;

  virtual bool getRect(ERect** rect);
  // Keeps the host's window; derived editors then create the frame in it.
  virtual bool open(void* ptr);
  // Deletes the frame with all its views.
  virtual void close();
  // Redraws the views marked dirty, at the host's idle rate.
  virtual void idle();
  virtual void setParameter(VstInt32 index, float value);
  // Start and end of a user gesture on the control with this tag.
  virtual void beginEdit(VstInt32 index);
  virtual void endEdit(VstInt32 index);

  // Takes what other threads left for the views (applyPendingUpdates), has
  // the frame handle its window's events, and redraws the dirty views at once.
  void doIdleStuff();
  AudioEffectX* getEffect() const { return effect; }
  CFrame* getFrame() const { return frame; }
  void* getSystemWindow() const { return systemWindow; }

 protected:
  // GUI thread, at every idle before the frame draws: the place to bring into
  // the views what other threads could only store.
  virtual void applyPendingUpdates() {}

  AudioEffectX* effect;
  void* systemWindow = nullptr;
  CFrame* frame = nullptr;
  ERect rect{};
};
