/*
 * Flips the value at the press and tells the listener at once; the release only closes the edit
 * that the press opened. Drawing picks the bitmap half by the value.
 */
#include "gui/con_off_button.h"

#include "gui/cbitmap.h"

COnOffButton::COnOffButton(const CRect& rect, CControlListener* owner, int32_t controlTag,
                           CBitmap* bitmap)
    : CControl(rect, owner, controlTag, bitmap) {}

void COnOffButton::draw(CDrawContext* context) {
  if (background) {
    const int32_t imageHeight = background->getHeight() / 2;
    background->draw(context, size, {0, value != 0.0f ? imageHeight : 0});
  }
  setDirty(false);
}

void COnOffButton::mouseDown(CPoint) {
  beginEdit();
  value = value != 0.0f ? 0.0f : 1.0f;
  notifyListener();
}

void COnOffButton::mouseUp(CPoint) { endEdit(); }
