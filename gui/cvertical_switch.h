// A multi-position switch drawn from a bitmap of images stacked vertically,
// position 0 at the top. N positions have the values k/(N-1); the user picks
// position k by pressing (or dragging into) the k-th of N equal bands from
// the top of the switch.
#pragma once

#include "gui/ccontrol.h"

class CVerticalSwitch : public CControl {
 public:
  // origin: the frame point at which the top-left corner of the stacked
  // images lies when position 0 is shown (a switch over its own picture
  // passes its own top-left corner).
  CVerticalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t imageCount,
                  int32_t imageHeight, int32_t positions, CBitmap* bitmap, CPoint origin);

  void draw(CDrawContext* context) override;
  void mouseDown(CPoint where) override;
  void mouseMoved(CPoint where) override;
  void mouseUp(CPoint where) override;

 private:
  // The image drawn for the current value: round(value × (positions − 1)),
  // limited to the images there are.
  int32_t shownImage() const;
  float valueAt(CPoint where) const;

  int32_t imageCount;
  int32_t imageHeight;
  int32_t positions;
  CPoint origin;
};
