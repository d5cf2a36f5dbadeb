/*
 * Turns pointer height into one of the evenly spaced values, and the value back into an image of
 * the stacked bitmap. Press, drag and release share valueAt; the press opens the edit and the
 * release closes it after a last move.
 */
#include "gui/cvertical_switch.h"

#include <algorithm>
#include <cmath>

#include "gui/cbitmap.h"

CVerticalSwitch::CVerticalSwitch(const CRect& rect, CControlListener* owner, int32_t controlTag,
                                 int32_t images, int32_t height, int32_t count, CBitmap* bitmap,
                                 CPoint imagesOrigin)
    : CControl(rect, owner, controlTag, bitmap),
      imageCount(images),
      imageHeight(height),
      positions(count),
      origin(imagesOrigin) {}

int32_t CVerticalSwitch::shownImage() const {
  if (positions < 2 || imageCount < 1) return 0;
  // Adding a half before floor rounds to the nearest position: with 5 positions, 0.6 gives 2.9 and
  // so image 2.
  const float scaled = value * static_cast<float>(positions - 1) + 0.5f;
  if (!(scaled >= 0.0f)) return 0;  // also NaN
  // Limited while still a float, since converting an out-of-range float to an integer is
  // undefined.
  const float last = static_cast<float>(imageCount - 1);
  return static_cast<int32_t>(std::min(std::floor(scaled), last));
}

void CVerticalSwitch::draw(CDrawContext* context) {
  if (background)
    background->draw(context, size,
                     {size.left - origin.x, size.top - origin.y + shownImage() * imageHeight});
  setDirty(false);
}

float CVerticalSwitch::valueAt(CPoint where) const {
  if (positions < 2 || size.height() <= 0) return 0.0f;
  // With 4 positions over 100 pixels, 60 pixels down is band 240 / 100 = 2, value 2/3. The clamp
  // below serves drags that leave the switch.
  const int64_t band = int64_t{where.y - size.top} * positions / size.height();
  const auto k = static_cast<int32_t>(std::clamp<int64_t>(band, 0, positions - 1));
  return static_cast<float>(k) / static_cast<float>(positions - 1);
}

void CVerticalSwitch::mouseDown(CPoint where) {
  beginEdit();
  value = valueAt(where);
  // A press notifies even when the value stays the same; a move does not.
  notifyListener();
}

void CVerticalSwitch::mouseMoved(CPoint where) {
  const float next = valueAt(where);
  if (next == value) return;
  value = next;
  notifyListener();
}

void CVerticalSwitch::mouseUp(CPoint where) {
  mouseMoved(where);
  endEdit();
}
