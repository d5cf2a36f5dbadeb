// Editor base of our VST 2.4 layer: holds the editor rectangle, the host's
// window and the frame of an open editor, and forwards edit gestures to the
// effect. Threads: getRect, open, close and idle run on the host's
// user-interface thread; setParameter may be entered from any thread.
#pragma once

#include "platform/vst/vst2_abi.h"

class AudioEffectX;
class CFrame;

class AEffGUIEditor {
 public:
  // Becomes the effect's editor.
  explicit AEffGUIEditor(AudioEffectX* effect);
  virtual ~AEffGUIEditor();

  AEffGUIEditor(const AEffGUIEditor&) = delete;
  AEffGUIEditor& operator=(const AEffGUIEditor&) = delete;

  virtual bool getRect(ERect** rect);
  virtual bool open(void* ptr);
  virtual void close();
  // Redraws the views marked dirty, at the host's idle rate.
  virtual void idle();
  virtual void setParameter(VstInt32 index, float value);
  // Start and end of a user gesture on the control with this tag.
  virtual void beginEdit(VstInt32 index);
  virtual void endEdit(VstInt32 index);

  // Redraws the dirty views at once.
  void doIdleStuff();
  AudioEffectX* getEffect() const { return effect; }
  CFrame* getFrame() const { return frame; }
  void* getSystemWindow() const { return systemWindow; }

 protected:
  AudioEffectX* effect;
  void* systemWindow = nullptr;
  CFrame* frame = nullptr;
  ERect rect{};
};
