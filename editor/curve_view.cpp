/*
 * Draws an envelope curve from two levels and two positions, with up to three recorded traces
 * around it. The setters mark the whole control dirty, while setTrace normally adds only the
 * newest line to newSegments, so that a repaint can stay small. The three trace buffers never
 * move: currentTrace, previousTrace and oldestTrace are indices that rotate over them. draw
 * carries out a pending clear first, then paints the curve with the older traces, then the current
 * trace, and finally resets the dirty state.
 */
#include "editor/curve_view.h"

#include <cmath>

#include "engine/editor_messages.h"
#include "params/switch_steps.h"
#include "gui/cdraw_context.h"

namespace {

// trunc(v) for pixel arithmetic. Levels and trace values are never clamped on
// the way in; converting a float beyond int32's range (or NaN) is undefined, so
// far-off values are held at a distance where they are still drawn wherever
// they fall (that is, clipped away) but cannot overflow or make lines long.
int32_t truncPixels(float v) {
  constexpr int32_t kFarOff = 8192;
  if (std::isnan(v)) return 0;
  if (v <= -static_cast<float>(kFarOff)) return -kFarOff;
  if (v >= static_cast<float>(kFarOff)) return kFarOff;
  return static_cast<int32_t>(v);
}

// trunc(2.0001 - 2v): the flip parameter's three positions 1.0, 0.5 and 0.0 give
// 0, 1 and 2. (Not the engine's flipStep: the display's rounding differs near
// the positions, 0.49 already shows "Flip".)
uint8_t flipModeOf(float value) { return switchStep(2.0001f - 2.0f * value); }

}  // namespace

// Without a plate of its own, the control fills a background whose top edge lies one pixel higher
// and whose right edge lies one pixel further right than the curve's rectangle.
CCurveView::CCurveView(const CRect& rect, CControlListener* owner, int32_t controlTag)
    : CCurveView(rect, {rect.left, rect.top - 1, rect.right + 1, rect.bottom}, 1.0, owner,
                 controlTag) {}

CCurveView::CCurveView(const CRect& rect, const CRect& square, double scale,
                       CControlListener* owner, int32_t controlTag)
    : CControl(rect, owner, controlTag),
      curveRect(rect),
      plate(square),
      lineWidth(std::max(1, static_cast<int32_t>(std::lround(scale)))),
      xScale(static_cast<float>(rect.right - rect.left - 1)),
      yScale(static_cast<float>(rect.bottom - rect.top - 1)) {}

int32_t CCurveView::columnOf(int32_t i) const {
  // Multiplying before dividing keeps the integer division from losing the fraction at each step;
  // index 0 falls on the first column and kTraceCapacity - 1 on the last.
  return curveRect.left + i * (curveRect.right - curveRect.left - 1) / (kTraceCapacity - 1);
}

CCurveView::~CCurveView() = default;

void CCurveView::setStart(float level) {
  start = level;
  setDirty(true);
}

void CCurveView::setEnd(float level) {
  end = level;
  setDirty(true);
}

void CCurveView::setShape(float position) {
  shape = position;
  setDirty(true);
}

void CCurveView::setDecay(float position) {
  decay = position;
  setDirty(true);
}

void CCurveView::setStartMode(float flip) {
  startMode = flipModeOf(flip);
  setDirty(true);
}

void CCurveView::setEndMode(float flip) {
  endMode = flipModeOf(flip);
  setDirty(true);
}

void CCurveView::setTrace(float v) {
  // A full trace is closed before the write below, so the new point becomes the first of the next
  // trace.
  if (traceLength[currentTrace] > kTraceCapacity - 1) rotatePending = true;
  // A value above the threshold carries kSweepStartMark on top of its level. The mark is taken off
  // before the value is stored, and the point opens a new trace.
  if (v > kMarkedTraceAbove) {
    v -= kSweepStartMark;
    rotatePending = true;
  }
  if (rotatePending) {
    rotatePending = false;
    // Only roles change hands, no points are copied: with current, previous and oldest at 0, 1 and
    // 2, they become 2, 0 and 1, and buffer 2 is emptied for reuse.
    const int32_t reused = oldestTrace;
    oldestTrace = previousTrace;
    previousTrace = currentTrace;
    currentTrace = reused;
    traceLength[currentTrace] = 0;
    // Every trace changes its colour.
    setDirty(true);
  }
  const int32_t at = traceLength[currentTrace];
  int32_t* values = traceValues[currentTrace];
  // Points are stored as pixel heights above the bottom edge. With yScale 99, 0 gives 1, 0.5 gives
  // 50 and 1 gives 100, so a trace runs a pixel above the curve's own levels, which have no such
  // offset.
  values[at] = truncPixels(v * yScale + 1.0001f);
  ++traceLength[currentTrace];
  // The line from the point before to this one, both ends included, as wide
  // as it is drawn.
  if (at > 0) {
    const int32_t xFrom = columnOf(at - 1);
    const int32_t xTo = columnOf(at);
    const int32_t yFrom = curveRect.bottom - values[at - 1];
    const int32_t yTo = curveRect.bottom - values[at];
    // Segments accumulate until the dirty state is reset, and clipping to the control keeps
    // far-off values from enlarging the area.
    newSegments = newSegments.unite(CRect{xFrom, std::min(yFrom, yTo), xTo + lineWidth,
                                          std::max(yFrom, yTo) + lineWidth}
                                        .intersection(size));
  }
}

void CCurveView::clear() {
  // The buffers are emptied only at the next draw; until then traceLengthOf and traceValueOf still
  // report the old points.
  clearPending = true;
  setDirty(true);
}

int32_t CCurveView::traceLengthOf(int32_t role) const {
  // Roles 0, 1 and 2 are the current, previous and oldest trace, whichever buffers hold them now;
  // other roles read as 0.
  const int32_t buffers[3] = {currentTrace, previousTrace, oldestTrace};
  return (role >= 0 && role < 3) ? traceLength[buffers[role]] : 0;
}

int32_t CCurveView::traceValueOf(int32_t role, int32_t i) const {
  const int32_t buffers[3] = {currentTrace, previousTrace, oldestTrace};
  if (role < 0 || role >= 3 || i < 0 || i >= traceLength[buffers[role]]) return 0;
  return traceValues[buffers[role]][i];
}

// New segments count as dirty even without the base class's flag, which stands for a repaint of
// the whole control.
bool CCurveView::isDirty() const { return CControl::isDirty() || !newSegments.isEmpty(); }

void CCurveView::setDirty(bool state) {
  CControl::setDirty(state);
  // Segments are forgotten only when the state is reset; while the flag is set, getDirtyArea
  // returns the whole control, which covers them.
  if (!state) newSegments = {};
}

CRect CCurveView::getDirtyArea() const { return CControl::isDirty() ? size : newSegments; }

void CCurveView::draw(CDrawContext* context) {
  if (clearPending) {
    traceLength[0] = traceLength[1] = traceLength[2] = 0;
    clearPending = false;
  }
  context->setLineWidth(lineWidth);
  drawCurve(context);
  if (traceLength[currentTrace] != 0) drawTrace(context);
  context->setLineWidth(1);
  setDirty(false);
}

void CCurveView::drawPolyline(CDrawContext* context, int32_t buffer) const {
  const int32_t* values = traceValues[buffer];
  // For an empty buffer this only moves the pen, to a leftover value, and the loop draws nothing.
  context->moveTo({curveRect.left, curveRect.bottom - values[0]});
  for (int32_t i = 1; i < traceLength[buffer]; ++i)
    context->lineTo({columnOf(i), curveRect.bottom - values[i]});
}

void CCurveView::drawCurve(CDrawContext* context) {
  const auto [left, top, right, bottom] = curveRect;
  context->setFillColor(kBackgroundColor);
  context->setFrameColor(kBackgroundColor);
  context->drawRect(plate);

  // Heights are subtracted because y grows downwards: with yScale 100, a level of 0.25 lies 25
  // pixels above the bottom.
  const int32_t yEnd = bottom - truncPixels(yScale * end);
  const int32_t yStart = bottom - truncPixels(yScale * start);
  const int32_t xDecay = left + truncPixels(xScale * decay);
  const int32_t xShape = left + truncPixels(xScale * shape);

  context->setFrameColor(kFlipPathColor);
  // The flip path shows the levels exchanged: it runs at the end level up to the shape position,
  // then to the decay position at the start level if the end flips too, otherwise staying at the
  // end level.
  if (startMode == 1) {
    context->moveTo({left, yEnd});
    context->lineTo({xShape, yEnd});
    context->lineTo({xDecay, endMode == 1 ? yStart : yEnd});
  }
  if (endMode == 1) {
    if (startMode == 1) {
      context->moveTo({xDecay, yStart});
    } else {
      // With an unflipped start, the main curve already holds the start level up to the shape
      // position, so the flip path branches off there.
      context->moveTo({xShape, yStart});
      context->lineTo({xDecay, yStart});
    }
    context->lineTo({right, yStart});
    context->drawPoint({right, yStart}, kFlipPathColor);
  }

  // Oldest first, so that newer traces, and then the curve, cover older ones where they cross.
  context->setFrameColor(kOldestTraceColor);
  drawPolyline(context, oldestTrace);
  context->setFrameColor(kPreviousTraceColor);
  drawPolyline(context, previousTrace);

  context->setFrameColor(kCurveColor);
  context->moveTo({left, yStart});
  // With equal levels the bends vanish, and the single line to the right edge below is the whole
  // curve.
  if (yStart != yEnd) {
    context->lineTo({xShape, yStart});
    context->lineTo({xDecay, yEnd});
  }
  context->lineTo({right, yEnd});
  context->drawPoint({right, yEnd}, kCurveColor);
}

void CCurveView::drawTrace(CDrawContext* context) {
  context->setFrameColor(kCurrentTraceColor);
  drawPolyline(context, currentTrace);
}
