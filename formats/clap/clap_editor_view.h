// The editor as the CLAP effect holds it: opened into the host's X11 window,
// idled from the host's timer and descriptor calls, fed the parameter values
// and display messages the effect sends. The plug-in's entry point makes the
// product's editor behind this; the effect knows no more of it.
#pragma once

#include <cstdint>

class ClapEditorView {
 public:
  virtual ~ClapEditorView() = default;

  // Main thread. False when no window could be made in the parent.
  virtual bool open(unsigned long parentWindow) = 0;
  virtual void close() = 0;
  // Handles the window's events and draws what changed.
  virtual void idle() = 0;
  // The window's size at the editor's scale, open or not.
  virtual uint32_t width() const = 0;
  virtual uint32_t height() const = 0;
  // Main thread: the scale to draw at; an open window takes its size at once.
  virtual void setScale(double scale) = 0;
  // The open window's event descriptor, -1 when there is none.
  virtual int eventDescriptor() const = 0;
  // Any thread: a parameter's new value (0..29) or a display message; dropped
  // while the window is closed.
  virtual void setParameter(int32_t index, float value) = 0;
};
