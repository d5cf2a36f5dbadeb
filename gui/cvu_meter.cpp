/*
 * Shows a level that rises at once and falls in steps. The meter is dirty while shownValue differs
 * from the limited value. getDirtyArea predicts the next step through nextShownValue without
 * storing it, and draw stores it, so the area must be asked for before drawing.
 */
#include "gui/cvu_meter.h"

#include <algorithm>
#include <cmath>

#include "gui/cbitmap.h"

CVuMeter::CVuMeter(const CRect& rect, CBitmap* lit, CBitmap* unlit, int32_t count,
                   int32_t meterStyle)
    : CControl(rect, nullptr, 0, unlit), onBitmap(lit), segments(count), style(meterStyle) {
  if (onBitmap) onBitmap->remember();
}

CVuMeter::~CVuMeter() {
  if (onBitmap) onBitmap->forget();
}

namespace {

// Levels beyond the scale show as a full or an empty meter (NaN as empty), so
// an infinite level cannot keep the meter lit for ever.
float levelOf(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

}  // namespace

bool CVuMeter::isDirty() const { return CControl::isDirty() || shownValue != levelOf(value); }

float CVuMeter::nextShownValue() const {
  const float level = levelOf(value);
  // From 0.8 towards 0.3 with step 0.1 the next value is 0.7. The max ends the fall exactly on the
  // level, which lets isDirty's comparison come out equal.
  return level >= shownValue ? level : std::max(level, shownValue - decreaseStep);
}

int32_t CVuMeter::litSegments(float shown) const {
  // Halves go down: of 10 segments, 0.25 lights 2 and 0.26 lights 3.
  const float lit = std::ceil(static_cast<float>(segments) * shown - 0.5f);
  if (lit <= 0.0f) return 0;
  return static_cast<int32_t>(std::min(lit, static_cast<float>(segments)));
}

CRect CVuMeter::litRect(int32_t lit) const {
  if (segments <= 0) return {};
  CRect rect = size;
  if (style & kVertical)
    rect.top = size.bottom - size.height() * lit / segments;
  else
    rect.right = size.left + size.width() * lit / segments;
  return rect;
}

CRect CVuMeter::getDirtyArea() const {
  if (isMarkedDirty()) return size;
  if (!isDirty()) return {};
  const int32_t before = litSegments(shownValue);
  const int32_t after = litSegments(nextShownValue());
  if (before == after) return {};
  // Between the edges of the two lit parts.
  const CRect more = litRect(std::max(before, after));
  const CRect fewer = litRect(std::min(before, after));
  // For a meter from 0 to 100 with 10 segments, going from 8 lit to 7 gives rows 20..29.
  if (style & kVertical) return {size.left, more.top, size.right, fewer.top};
  return {fewer.right, size.top, more.right, size.bottom};
}

bool CVuMeter::isOpaque() const {
  return background && background->isOpaque() && background->getWidth() >= size.width() &&
         background->getHeight() >= size.height();
}

void CVuMeter::draw(CDrawContext* context) {
  shownValue = nextShownValue();

  if (background) background->draw(context, size);
  const int32_t lit = litSegments(shownValue);
  if (onBitmap && lit > 0 && segments > 0) {
    const CRect rect = litRect(lit);
    // The source point is the lit part's offset within the meter, so lit segments line up with the
    // unlit ones beneath.
    onBitmap->draw(context, rect, {rect.left - size.left, rect.top - size.top});
  }
  setDirty(false);
}
