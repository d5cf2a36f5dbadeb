// The frame of an open editor: the background, the views it owns (drawn in
// the order they were added, later ones over earlier ones) and the picture
// they are drawn into. With a host window it also owns a child window that
// shows the picture (X11); without one it is offscreen. GUI thread only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/ccontrol.h"
#include "gui/crect.h"
#include "gui/cregion.h"

class AEffGUIEditor;
class CBitmap;
class CDrawContext;
class FrameWindow;

class CFrame {
 public:
  // systemWindow: the host's parent window (on X11 the Window id cast to a
  // pointer), or null for an offscreen frame. If no window can be made in the
  // parent, the frame works offscreen.
  CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
  // Deletes every view, releases the background and destroys the window.
  ~CFrame();

  CFrame(const CFrame&) = delete;
  CFrame& operator=(const CFrame&) = delete;

  // Takes a reference to the bitmap, which is drawn from its top-left corner.
  void setBackground(CBitmap* bitmap);
  // Takes ownership.
  void addView(CControl* view);
  // The frame, its picture and its window take a new size; every view is
  // deleted (the caller adds the views for the new size) and the whole
  // picture is drawn anew at the next idle.
  void resize(const CRect& newSize);
  // Deletes the view, which must be one of the frame's, and redraws where it
  // was. Not from inside the view's own calls.
  void removeView(CControl* view);

  // Handles pending window events, then redraws what changed and shows it
  // with what was exposed. Only the dirty areas of the views (and areas
  // marked with invalidRect) are redrawn: clipped to them, the background and
  // every view that meets them are drawn again in order, so the picture is
  // the same as if all of it had been drawn anew.
  void idle();
  // The area is drawn anew at the next idle, dirty or not.
  void invalidRect(const CRect& area);

  // Mouse gestures in frame coordinates, from the window or from a caller
  // driving an offscreen frame. The press goes to the topmost view under the
  // pointer, which then gets every move and the release.
  void mouseDown(CPoint where);
  void mouseMoved(CPoint where);
  void mouseUp(CPoint where);
  // A press of the other (right) mouse button: passed to the editor when it
  // falls on the background, outside every view.
  void contextClick(CPoint where);
  // An area of the window must be shown again.
  void exposed(const CRect& area);

  // From the views, around each mouse gesture.
  void beginEdit(int32_t tag);
  void endEdit(int32_t tag);

  // The window system's id of the frame's window (an X11 Window id); 0 for an
  // offscreen frame.
  uintptr_t getWindowId() const;

  // The picture as last drawn: an RGB24 image of the frame's size.
  cairo_surface_t* getSurface() const { return picture; }
  CDrawContext* getDrawContext() const { return context.get(); }
  const std::vector<CControl*>& getViews() const { return views; }

  // Writes the picture as a PNG file; false on failure.
  bool writePng(const char* path) const;

  // What the frame has painted since it was made: pixels redrawn in the
  // picture, pixels copied to the window, and the idles that redrew any.
  struct PaintCounts {
    uint64_t pixelsDrawn = 0;
    uint64_t pixelsShown = 0;
    uint64_t redraws = 0;
  };
  const PaintCounts& getPaintCounts() const { return paintCounts; }

 private:
  void redraw();

  void deleteViews();

  CRect size;
  AEffGUIEditor* editor;
  CBitmap* background = nullptr;
  std::vector<CControl*> views;
  cairo_surface_t* picture;
  std::unique_ptr<CDrawContext> context;
  std::unique_ptr<FrameWindow> window;
  CControl* mouseView = nullptr;
  CRegion invalidArea;
  CRegion exposedArea;
  // What the redraw in progress draws and shows, and where the background
  // shows in it.
  CRegion redrawArea;
  CRegion backgroundArea;
  bool idling = false;
  PaintCounts paintCounts;
};
