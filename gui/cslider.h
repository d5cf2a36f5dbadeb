// Sliders: a handle bitmap that moves over a body. The handle's left edge
// (horizontal) or top edge (vertical) travels between two positions given in
// frame coordinates; the value is the handle's share of that travel.
#pragma once

#include "gui/ccontrol.h"

class CBitmap;

// Which end of the travel is value 0.
enum CSliderStyle : int32_t {
  kLeft = 1 << 3,
  kRight = 1 << 4,
  kTop = 1 << 5,
  kBottom = 1 << 6,
};

class CSlider : public CControl {
 public:
  ~CSlider() override;

  // Where the handle sits across the travel, relative to the slider's own
  // top-left corner.
  void setOffsetHandle(CPoint offset) { offsetHandle = offset; }

  void draw(CDrawContext* context) override;
  // A press on the handle grabs it where it is; a press beside it first moves
  // the handle's centre to the pointer. Dragging then moves the value by the
  // pointer's travel, clamped to 0..1.
  void mouseDown(CPoint where) override;
  void mouseMoved(CPoint where) override;
  void mouseUp(CPoint where) override;

 protected:
  // body may be null (nothing is drawn under the handle); bodyOrigin is the
  // point of the body bitmap drawn at the slider's top-left corner.
  CSlider(bool horizontal, const CRect& size, CControlListener* listener, int32_t tag,
          int32_t minPos, int32_t maxPos, CBitmap* handle, CBitmap* body, CPoint bodyOrigin,
          int32_t style);

 private:
  // The handle's left or top edge for the current value, in frame coordinates.
  int32_t handlePosition() const;
  CRect handleRect() const;
  int32_t along(CPoint p) const { return horizontal ? p.x : p.y; }
  int32_t handleLength() const;
  // Pixels of travel per unit of value, signed: negative when value 0 is at
  // the right or bottom end.
  float pixelsPerUnit() const;
  void changeTo(float next);

  bool horizontal;
  int32_t minPos;
  int32_t maxPos;
  CBitmap* handle;
  CPoint bodyOrigin;
  int32_t style;
  CPoint offsetHandle;
  CPoint grabPoint;
  float grabValue = 0.0f;
};

class CHorizontalSlider : public CSlider {
 public:
  CHorizontalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPos,
                    int32_t maxPos, CBitmap* handle, CBitmap* body, CPoint bodyOrigin = {},
                    int32_t style = kLeft);
};

class CVerticalSlider : public CSlider {
 public:
  CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPos,
                  int32_t maxPos, CBitmap* handle, CBitmap* body, CPoint bodyOrigin = {},
                  int32_t style = kBottom);
};
