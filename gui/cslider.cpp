/*
 * Converts between a value in 0..1 and the handle's edge between minPos and maxPos. The sign of
 * pixelsPerUnit carries the direction, so drawing and dragging agree on which end is 0. A press
 * opens an edit and records the grab point and value, moves are measured from that grab, and the
 * release applies the last position before closing the edit.
 */
#include "gui/cslider.h"

#include <algorithm>
#include <cmath>

#include "gui/cbitmap.h"

namespace {

float clampUnit(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

}  // namespace

CSlider::CSlider(bool isHorizontal, const CRect& rect, CControlListener* owner, int32_t controlTag,
                 int32_t first, int32_t last, CBitmap* handleBitmap, CBitmap* body, CPoint origin,
                 int32_t sliderStyle)
    : CControl(rect, owner, controlTag, body),
      horizontal(isHorizontal),
      minPos(first),
      maxPos(last),
      handle(handleBitmap),
      bodyOrigin(origin),
      style(sliderStyle) {
  // Paired with forget in the destructor; the body bitmap goes to CControl as the background
  // instead.
  if (handle) handle->remember();
}

CSlider::~CSlider() {
  if (handle) handle->forget();
}

float CSlider::pixelsPerUnit() const {
  // Only the bit for the slider's own orientation counts. A vertical kBottom slider from 10 to 110
  // gives -100.
  const bool zeroAtFar = horizontal ? (style & kRight) != 0 : (style & kBottom) != 0;
  const auto travel = static_cast<float>(maxPos - minPos);
  return zeroAtFar ? -travel : travel;
}

int32_t CSlider::handlePosition() const {
  const float share = clampUnit(value);
  // With value 0 at the far end the share is mirrored: on a travel of 10 to 110, value 0.25 puts
  // the edge at 10 + 75 = 85.
  const float fromMin = (pixelsPerUnit() < 0.0f ? 1.0f - share : share) *
                        static_cast<float>(maxPos - minPos);
  return minPos + static_cast<int32_t>(std::lround(fromMin));
}

int32_t CSlider::handleLength() const {
  if (handle == nullptr) return 0;
  return horizontal ? handle->getWidth() : handle->getHeight();
}

CRect CSlider::handleRect() const {
  // Without a handle bitmap the rectangle is empty, so a press never counts as being on the
  // handle.
  const int32_t w = handle ? handle->getWidth() : 0;
  const int32_t h = handle ? handle->getHeight() : 0;
  const int32_t x = horizontal ? handlePosition() : size.left + offsetHandle.x;
  const int32_t y = horizontal ? size.top + offsetHandle.y : handlePosition();
  return {x, y, x + w, y + h};
}

void CSlider::draw(CDrawContext* context) {
  if (background) background->draw(context, size, bodyOrigin);
  if (handle) handle->draw(context, handleRect());
  setDirty(false);
}

void CSlider::changeTo(float next) {
  next = clampUnit(next);
  // An unchanged value sends no notification, for instance while the pointer is dragged on beyond
  // an end.
  if (next == value) return;
  value = next;
  notifyListener();
}

void CSlider::mouseDown(CPoint where) {
  beginEdit();
  const float perUnit = pixelsPerUnit();
  // Zero travel is excluded because the division below needs a nonzero length.
  if (!handleRect().pointInside(where) && perUnit != 0.0f) {
    // Centre the handle under the pointer: its edge goes to where - length/2.
    const int32_t edge = along(where) - handleLength() / 2;
    const float fromMin = static_cast<float>(edge - minPos) / std::fabs(perUnit);
    changeTo(perUnit < 0.0f ? 1.0f - fromMin : fromMin);
  }
  // Recorded after any jump, so the drag continues from the value the press produced, already
  // clamped.
  grabPoint = where;
  grabValue = value;
}

void CSlider::mouseMoved(CPoint where) {
  const float perUnit = pixelsPerUnit();
  if (perUnit == 0.0f) return;
  // Measured from the press, not the previous move, so clamping and rounding do not accumulate. At
  // -100 pixels per unit, 30 pixels up from 0.5 gives 0.8.
  changeTo(grabValue + static_cast<float>(along(where) - along(grabPoint)) / perUnit);
}

void CSlider::mouseUp(CPoint where) {
  mouseMoved(where);
  endEdit();
}

CHorizontalSlider::CHorizontalSlider(const CRect& rect, CControlListener* owner,
                                     int32_t controlTag, int32_t first, int32_t last,
                                     CBitmap* handleBitmap, CBitmap* body, CPoint origin,
                                     int32_t sliderStyle)
    : CSlider(true, rect, owner, controlTag, first, last, handleBitmap, body, origin,
              sliderStyle) {}

CVerticalSlider::CVerticalSlider(const CRect& rect, CControlListener* owner, int32_t controlTag,
                                 int32_t first, int32_t last, CBitmap* handleBitmap,
                                 CBitmap* body, CPoint origin, int32_t sliderStyle)
    : CSlider(false, rect, owner, controlTag, first, last, handleBitmap, body, origin,
              sliderStyle) {}
