// What the effect sends up to its host and editor, on whichever thread made
// it happen (the audio thread for the display messages): an implementation
// must be real-time safe, passing the message on without allocating, locking
// or blocking.
#pragma once

#include <cstdint>

class PluginOutput {
 public:
  // A parameter the effect moved itself while applying another (Start=End,
  // attack <= hold <= decay, the LFO frequency source): the host should hear
  // of it as of an edit.
  virtual void parameterChangedByEffect(int32_t index, float value) = 0;
  // For the editor: parameter index (0..29) changed to value, which it
  // re-reads; or a display message (engine/editor_messages.h).
  virtual void editorMessage(int32_t index, float value) = 0;

 protected:
  ~PluginOutput() = default;
};
