// The on-screen side of a frame. The frame always draws into its own picture
// (an image surface); a frame without a window is the offscreen backend, and a
// window shows parts of that picture on screen and feeds the frame the user's
// mouse gestures and exposures. GUI thread only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "gui/cregion.h"

class CFrame;

class FrameWindow {
 public:
  virtual ~FrameWindow() = default;

  // Reads every pending window event and passes presses, drags, releases of
  // the first mouse button, presses of the third and exposed areas on to the
  // frame.
  virtual void dispatchEvents(CFrame& frame) = 0;
  // Copies the area of the picture to the screen. The picture (the same
  // image every time) is flushed: its memory holds what was drawn.
  virtual void show(cairo_surface_t* picture, const CRegion& area) = 0;
  // Makes the window this size, in the same place of its parent.
  virtual void resize(int32_t width, int32_t height) = 0;
  // The window system's id of the window (an X11 Window), for a host that
  // embeds it.
  virtual uintptr_t nativeId() const = 0;
};

// A child window of the X11 window whose id the host passed as parent, on a
// display connection of its own. Null when no display can be opened or the
// parent is no usable window.
std::unique_ptr<FrameWindow> createX11ChildWindow(void* parent, int32_t width, int32_t height);
