// Editor base of the GUI toolkit: holds the editor rectangle, the host's
// window and the frame of an open editor. It knows no plug-in format: a
// format's layer drives it through open, close, idle and setParameter, and the
// derived editor tells whatever it edits of the user's gestures. Threads:
// getRect, open, close, idle, doIdleStuff, beginEdit and endEdit run on the
// host's user-interface thread; setParameter may be entered from any thread.
#pragma once

#include <cstdint>

#include "gui/crect.h"

class CFrame;

class AEffGUIEditor {
 public:
  AEffGUIEditor() = default;
  // Deletes a frame the host left open.
  virtual ~AEffGUIEditor();

  AEffGUIEditor(const AEffGUIEditor&) = delete;
  AEffGUIEditor& operator=(const AEffGUIEditor&) = delete;

  // The editor's size, as the host is told it before and after opening.
  const CRect& getRect() const { return rect; }
  // Keeps the host's window; derived editors then create the frame in it.
  virtual bool open(void* ptr);
  // Deletes the frame with all its views.
  virtual void close();
  // Redraws the views marked dirty, at the host's idle rate.
  virtual void idle();
  virtual void setParameter(int32_t index, float value);
  // Start and end of a user gesture on the control with this tag, from the
  // frame around each mouse gesture.
  virtual void beginEdit(int32_t tag) = 0;
  virtual void endEdit(int32_t tag) = 0;
  // A right click on the frame's background, outside every view, in frame
  // coordinates; the default does nothing.
  virtual void contextClickOnBackground(CPoint where);

  // Takes what other threads left for the views (applyPendingUpdates), has
  // the frame handle its window's events, and redraws the dirty views at once.
  void doIdleStuff();
  CFrame* getFrame() const { return frame; }
  void* getSystemWindow() const { return systemWindow; }

 protected:
  // GUI thread, at every idle before the frame draws: the place to bring into
  // the views what other threads could only store.
  virtual void applyPendingUpdates() {}

  void* systemWindow = nullptr;
  CFrame* frame = nullptr;
  CRect rect;
};
