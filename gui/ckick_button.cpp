/*
 * Turns a held press into value 1, with beginEdit before the first notification and endEdit after
 * the last. The release sets 0 and notifies before endEdit, so that change still belongs to the
 * gesture.
 */
#include "gui/ckick_button.h"

#include "gui/cbitmap.h"

CKickButton::CKickButton(const CRect& rect, CControlListener* owner, int32_t controlTag,
                         int32_t height, CBitmap* bitmap, CPoint imageOrigin)
    : CControl(rect, owner, controlTag, bitmap), imageHeight(height), origin(imageOrigin) {}

void CKickButton::draw(CDrawContext* context) {
  if (background)
    background->draw(context, size, {origin.x, origin.y + (value > 0.5f ? imageHeight : 0)});
  setDirty(false);
}

void CKickButton::mouseDown(CPoint) {
  beginEdit();
  value = 1.0f;
  notifyListener();
}

void CKickButton::mouseMoved(CPoint where) {
  const float next = size.pointInside(where) ? 1.0f : 0.0f;
  // Moves that do not cross the button's edge notify nobody.
  if (next == value) return;
  value = next;
  notifyListener();
}

void CKickButton::mouseUp(CPoint) {
  value = 0.0f;
  notifyListener();
  endEdit();
}
