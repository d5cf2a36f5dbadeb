// Base of every view of the GUI toolkit: a rectangle in the frame, a tag, a
// value, an optional background bitmap and the listener told of user changes.
// GUI thread only: nothing here may be touched from the audio thread.
#pragma once

#include <cstdint>

#include "gui/crect.h"

class CBitmap;
class CControl;
class CDrawContext;
class CFrame;

class CControlListener {
 public:
  // A control's value was changed by the user.
  virtual void valueChanged(CDrawContext* context, CControl* control) = 0;

 protected:
  ~CControlListener() = default;
};

class CControl {
 public:
  // Takes its own reference to background (which may be null).
  CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
           CBitmap* background = nullptr);
  virtual ~CControl();

  CControl(const CControl&) = delete;
  CControl& operator=(const CControl&) = delete;

  // Draws the view; the context is clipped to the view's rectangle, or to the
  // part of it the frame redraws (what changed in this view or in the views
  // around it). A view draws the same pixels whatever the clip and advances
  // its state once per call. Every override ends with setDirty(false).
  virtual void draw(CDrawContext* context);

  // Stores the value as given; range handling is the drawing's business.
  virtual void setValue(float newValue) { value = newValue; }
  float getValue() const { return value; }
  int32_t getTag() const { return tag; }
  const CRect& getViewSize() const { return size; }

  // A view is redrawn at the next idle when it was marked dirty or its value
  // differs from the value it was last drawn with. setDirty(false) records
  // the current value as drawn.
  virtual bool isDirty() const;
  virtual void setDirty(bool state = true);
  // The pixels that the next draw changes, in frame coordinates: the whole
  // view while it is dirty, else none. Views that know which of their pixels
  // change report only those; a dirty view may change none, when the draw only
  // advances its state.
  virtual CRect getDirtyArea() const;
  // Whether every draw paints every pixel of the view's rectangle opaquely,
  // so that nothing under it needs drawing first. The default: not known.
  virtual bool isOpaque() const { return false; }

  // Mouse gestures, in frame coordinates: the frame sends the press to the
  // topmost view under the pointer, then every move and the release to that
  // same view. The default ignores them.
  virtual void mouseDown(CPoint where);
  virtual void mouseMoved(CPoint where);
  virtual void mouseUp(CPoint where);

  // Called by the frame that takes the view.
  void attach(CFrame* owner) { frame = owner; }

 protected:
  // Start and end of a gesture, reported with the tag to the editor.
  void beginEdit();
  void endEdit();
  void notifyListener();
  // Whether setDirty(true) asked for the whole view to be redrawn.
  bool isMarkedDirty() const { return dirty; }

  CRect size;
  CControlListener* listener;
  int32_t tag;
  CBitmap* background;
  CFrame* frame = nullptr;
  float value = 0.0f;

 private:
  bool dirty = true;
  float drawnValue = 0.0f;
};
