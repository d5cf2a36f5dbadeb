// A level meter of lit and unlit segments: the unlit bitmap fills the meter,
// the lit bitmap shows through over the lit segments, counted from the bottom
// (vertical) or the left (horizontal). A rising value is shown at once; a
// falling one drops by at most the decrease step per redraw, so the meter
// stays dirty until it has caught up. Values above 1 show a full meter, values
// below 0 (and NaN) an empty one.
#pragma once

#include "gui/ccontrol.h"

enum CVuMeterStyle : int32_t {
  kHorizontal = 1 << 0,
  kVertical = 1 << 1,
};

class CVuMeter : public CControl {
 public:
  CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t segments,
           int32_t style = kVertical);
  ~CVuMeter() override;

  void setDecreaseStepValue(float step) { decreaseStep = step; }

  void draw(CDrawContext* context) override;
  bool isDirty() const override;
  // The segments that turn on or off at the next draw.
  CRect getDirtyArea() const override;
  // The unlit bitmap, when it is opaque and fills the meter.
  bool isOpaque() const override;

 private:
  // The value the next draw shows.
  float nextShownValue() const;
  // round(segments × shown, halves down), within 0..segments.
  int32_t litSegments(float shown) const;
  // The part of the meter that shows lit segments.
  CRect litRect(int32_t lit) const;

  CBitmap* onBitmap;
  int32_t segments;
  int32_t style;
  float decreaseStep = 0.1f;
  float shownValue = 0.0f;
};
