/*
 * Draws a level meter by painting the unlit bitmap whole and part of the lit one over it. The
 * shown level moves only inside draw, so the speed of the fall depends on how often the meter is
 * redrawn, and isDirty stays true until that level meets the value.
 */
#include "platform/gui/cvu_meter.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/cbitmap.h"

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

int32_t CVuMeter::litSegments() const {
  // Ten segments at 0.25 give ceil(2.0) = 2; at 0.26, ceil(2.1) = 3.
  const float lit = std::ceil(static_cast<float>(segments) * shownValue - 0.5f);
  if (lit <= 0.0f) return 0;
  return static_cast<int32_t>(std::min(lit, static_cast<float>(segments)));
}

void CVuMeter::draw(CDrawContext* context) {
  const float level = levelOf(value);
  shownValue = level >= shownValue ? level : std::max(level, shownValue - decreaseStep);

  if (background) background->draw(context, size);
  const int32_t lit = litSegments();
  if (onBitmap && lit > 0 && segments > 0) {
    CRect litRect = size;
    if (style & kVertical)
      litRect.top = size.bottom - size.height() * lit / segments;
    else
      litRect.right = size.left + size.width() * lit / segments;
    // The offset keeps both bitmaps aligned: vertical, 100 high, 3 of 10 lit, the drawing starts
    // 70 down in each.
    onBitmap->draw(context, litRect, {litRect.left - size.left, litRect.top - size.top});
  }
  setDirty(false);
}
