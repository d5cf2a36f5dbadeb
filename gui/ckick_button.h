// A push button: value 1 while it is held with the pointer over it, 0
// otherwise. The listener is told at the press, whenever the pointer leaves
// or re-enters the button while held, and at the release (then with 0), so a
// click notifies at least twice. The bitmap holds two images of equal height,
// released above pressed.
#pragma once

#include "gui/ccontrol.h"

class CKickButton : public CControl {
 public:
  // origin: the point of the bitmap drawn at the button's top-left corner in
  // the released state.
  CKickButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t imageHeight,
              CBitmap* bitmap, CPoint origin);

  void draw(CDrawContext* context) override;
  void mouseDown(CPoint where) override;
  void mouseMoved(CPoint where) override;
  void mouseUp(CPoint where) override;

 private:
  int32_t imageHeight;
  CPoint origin;
};
