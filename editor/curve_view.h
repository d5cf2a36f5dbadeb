// The editor's curve view: on a black square, the sweep's shape as the
// settings give it (start level, where the sweep leaves it, where it reaches
// the end level, end level), the other path a "Flip" setting makes it take,
// and the last three traces of the sweep as the engine ran it, the current
// one bright green and the two before it in darker green-greys.
//
// A view of the GUI toolkit, so GUI thread only: the editor collects the
// engine's trace values on the audio thread and hands them to setTrace at
// idle. It never changes its own value, never notifies its listener and
// ignores the mouse.
#pragma once

#include <cstdint>

#include "gui/ccolor.h"
#include "gui/ccontrol.h"

class CCurveView : public CControl {
 public:
  static constexpr int32_t kTraceCapacity = 101;

  static constexpr CColor kBackgroundColor{0, 0, 0, 255};
  static constexpr CColor kFlipPathColor{212, 161, 0, 255};
  static constexpr CColor kOldestTraceColor{80, 96, 80, 255};
  static constexpr CColor kPreviousTraceColor{80, 132, 80, 255};
  static constexpr CColor kCurveColor{255, 51, 51, 255};
  static constexpr CColor kCurrentTraceColor{0, 255, 0, 255};

  // At scale 1, as the window's 101 x 101 view: the black square is the rect
  // one pixel taller at the top and one wider at the right, lines are one
  // pixel wide.
  CCurveView(const CRect& size, CControlListener* listener, int32_t tag);
  // Drawn at a larger scale: size is the view's rectangle at that scale,
  // plate the black square, and lines are round(scale) pixels wide. The
  // trace's 101 values still span the view from edge to edge.
  CCurveView(const CRect& size, const CRect& plate, double scale, CControlListener* listener,
             int32_t tag);
  ~CCurveView() override;

  // Levels (fractions of the height) and positions (fractions of the width),
  // stored unchanged; each marks the view dirty.
  void setStart(float level);
  void setEnd(float level);
  void setShape(float position);
  void setDecay(float position);
  // A flip parameter's normalised value; only mode 1 ("Flip") changes the
  // drawing.
  void setStartMode(float value);
  void setEndMode(float value);
  // Appends a trace value to the current trace. A value above 50 is the first
  // of a new sweep, sent as value + 99: the buffers rotate first (as they do
  // when the current one is full), which redraws the whole view. Otherwise
  // only the new segment of the current trace, drawn over everything else in
  // the view, is redrawn.
  void setTrace(float value);
  // Empties all traces at the next draw.
  void clear();

  void draw(CDrawContext* context) override;
  bool isDirty() const override;
  void setDirty(bool state = true) override;
  CRect getDirtyArea() const override;
  // The black square covers the view.
  bool isOpaque() const override { return true; }
  virtual void drawCurve(CDrawContext* context);
  virtual void drawTrace(CDrawContext* context);

  uint8_t getStartMode() const { return startMode; }
  // Heights in pixels above the bottom edge of the trace in role 0 (current),
  // 1 (previous) or 2 (oldest).
  int32_t traceLengthOf(int32_t role) const;
  int32_t traceValueOf(int32_t role, int32_t i) const;

 private:
  void drawPolyline(CDrawContext* context, int32_t buffer) const;
  // The pixel column of trace point i.
  int32_t columnOf(int32_t i) const;

  CRect curveRect;
  CRect plate;
  int32_t lineWidth;
  float xScale;
  float yScale;
  float start = 1.0f;
  float end = 1.0f;
  float shape = 1.0f;
  float decay = 1.0f;
  uint8_t endMode = 0;
  uint8_t startMode = 0;
  bool clearPending = false;
  bool rotatePending = false;
  // The segments of the current trace added since the last draw.
  CRect newSegments;
  int32_t traceValues[3][kTraceCapacity] = {};
  int32_t traceLength[3] = {0, 0, 0};
  int32_t currentTrace = 0;
  int32_t previousTrace = 1;
  int32_t oldestTrace = 2;
};
