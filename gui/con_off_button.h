// A two-state button: a bitmap of two images of equal height, off above on.
// Any value other than 0 shows the on image; a press toggles between 0 and 1.
#pragma once

#include "gui/ccontrol.h"

class COnOffButton : public CControl {
 public:
  COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap);

  void draw(CDrawContext* context) override;
  void mouseDown(CPoint where) override;
  void mouseUp(CPoint where) override;
};
