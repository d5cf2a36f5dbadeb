// The editor as our VST 2.4 layer sees it: what the dispatcher's editor
// opcodes and the effect's notifications call, whatever draws it. The effect
// base owns the editor it is given and deletes it with itself. Threads:
// getRect, open, close, idle and writeSnapshot run on the host's
// user-interface thread; setParameter may be entered from any thread, the
// audio thread included.
#pragma once

#include "formats/vst2/abi/vst2_abi.h"

class AEffEditor {
 public:
  virtual ~AEffEditor() = default;

  // effEditGetRect: points rect at the editor's rectangle, valid while the
  // editor lives.
  virtual bool getRect(ERect** rect) = 0;
  // effEditOpen: parent is the host's window (an X11 Window id), or null to
  // draw offscreen.
  virtual bool open(void* parent) = 0;
  // effEditClose.
  virtual void close() = 0;
  // effEditIdle.
  virtual void idle() = 0;
  // A parameter change (index 0..numParams-1) or a message of the effect's
  // own above that, for the editor to show.
  virtual void setParameter(VstInt32 index, float value) = 0;
  // kVendorEditorSnapshot: a PNG picture of the open editor at path; false
  // when the editor is not open or the file cannot be written.
  virtual bool writeSnapshot(const char* path) = 0;
  // kVendorContentScale: the scale to draw at; false when the editor is
  // drawn at one size only, as this default is.
  virtual bool setContentScale(float scale) {
    (void)scale;
    return false;
  }
};
