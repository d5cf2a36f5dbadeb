// The curve view on its own, in an offscreen frame.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/curve_view.h"
#include "gui/cframe.h"
#include "tests/editor/pixels.h"

namespace {

constexpr CRect kViewRect{20, 30, 121, 131};  // 101 x 101, as in the editor

class CurveViewTest : public ::testing::Test {
 protected:
  CurveViewTest() { frame.addView(view); }

  CColor pixel(int32_t x, int32_t y) { return pixelOf(frame.getSurface(), x, y); }
  // Height in pixels above the bottom at which setTrace stores value v, and
  // the first value of a sweep, sent as v + 99.
  static int32_t stored(float v) { return static_cast<int32_t>(v * 100.0f + 1.0001f); }
  static int32_t storedMarked(float v) { return stored((99.0f + v) - 99.0f); }

  CFrame frame{{0, 0, 140, 150}, nullptr, nullptr};
  CCurveView* view = new CCurveView(kViewRect, nullptr, 31);
};

TEST_F(CurveViewTest, FreshViewDrawsBlackSquareWithFlatCurveOneRowBelowTheTop) {
  frame.idle();
  for (int32_t y = kViewRect.top; y < kViewRect.bottom; ++y) {
    for (int32_t x = kViewRect.left; x < kViewRect.right; ++x) {
      const CColor expected =
          y == kViewRect.top + 1 ? CCurveView::kCurveColor : CCurveView::kBackgroundColor;
      ASSERT_TRUE(sameColour(pixel(x, y), expected)) << x << ", " << y << ": " << pixel(x, y);
    }
  }
  // Nothing outside the view's rectangle is drawn.
  EXPECT_TRUE(sameColour(pixel(kViewRect.left, kViewRect.top - 1), kBlackCColor));
  EXPECT_FALSE(view->isDirty());
}

TEST_F(CurveViewTest, RampRunsFromShapeToDecayAndFlipPathMirrorsIt) {
  view->setStart(0.75f);  // row 131 - 75 = 56
  view->setEnd(0.25f);    // row 131 - 25 = 106
  view->setShape(0.25f);  // column 20 + 25 = 45
  view->setDecay(0.75f);  // column 20 + 75 = 95
  view->setStartMode(0.5f);
  view->setEndMode(0.5f);
  frame.idle();
  EXPECT_TRUE(sameColour(pixel(20, 56), CCurveView::kCurveColor));
  EXPECT_TRUE(sameColour(pixel(45, 56), CCurveView::kCurveColor));
  // Middle of the ramp, where the flip path crosses it: the curve lies on top.
  EXPECT_TRUE(sameColour(pixel(70, 81), CCurveView::kCurveColor));
  EXPECT_TRUE(sameColour(pixel(95, 106), CCurveView::kCurveColor));
  EXPECT_TRUE(sameColour(pixel(120, 106), CCurveView::kCurveColor));
  // Both flips: end level first, start level last.
  EXPECT_TRUE(sameColour(pixel(20, 106), CCurveView::kFlipPathColor));
  EXPECT_TRUE(sameColour(pixel(120, 56), CCurveView::kFlipPathColor));
}

TEST_F(CurveViewTest, OnlyModeOneDrawsTheFlipPath) {
  const struct {
    float value;
    uint8_t mode;
  } cases[] = {{1.0f, 0}, {0.51f, 0}, {0.5f, 1}, {0.49f, 1}, {0.0f, 2}, {NAN, 255}, {-1e30f, 255}};
  for (const auto& c : cases) {
    view->setStartMode(c.value);
    EXPECT_EQ(view->getStartMode(), c.mode) << c.value;
  }
  view->setStart(0.8f);
  view->setEnd(0.2f);
  view->setShape(0.5f);
  view->setDecay(0.5f);
  view->setStartMode(0.49f);
  view->setEndMode(0.0f);
  frame.idle();
  // Start flip alone: at the end level from the left edge to the decay position.
  EXPECT_TRUE(sameColour(pixel(30, 111), CCurveView::kFlipPathColor));
  EXPECT_FALSE(sameColour(pixel(100, 51), CCurveView::kFlipPathColor));
}

TEST_F(CurveViewTest, MarkedValueStartsANewTraceAndTheOldOneTurnsPrevious) {
  const float first[] = {0.2f, 0.25f, 0.3f, 0.35f, 0.4f};
  view->setTrace(99.0f + first[0]);
  for (int i = 1; i < 5; ++i) view->setTrace(first[i]);
  view->setTrace(99.6f);
  view->setTrace(0.6f);
  frame.idle();
  EXPECT_EQ(view->traceLengthOf(0), 2);
  EXPECT_EQ(view->traceLengthOf(1), 5);
  EXPECT_TRUE(sameColour(pixel(20, 131 - storedMarked(0.6f)), CCurveView::kCurrentTraceColor));
  EXPECT_TRUE(sameColour(pixel(21, 131 - stored(0.6f)), CCurveView::kCurrentTraceColor));
  EXPECT_TRUE(
      sameColour(pixel(20, 131 - storedMarked(first[0])), CCurveView::kPreviousTraceColor));
  for (int i = 1; i < 5; ++i)
    EXPECT_TRUE(sameColour(pixel(20 + i, 131 - stored(first[i])), CCurveView::kPreviousTraceColor))
        << i;
}

TEST_F(CurveViewTest, HundredAndSecondValueRotatesTheBuffers) {
  for (int i = 0; i < CCurveView::kTraceCapacity; ++i) view->setTrace(0.5f);
  EXPECT_EQ(view->traceLengthOf(0), 101);
  view->setTrace(0.25f);
  EXPECT_EQ(view->traceLengthOf(0), 1);
  EXPECT_EQ(view->traceValueOf(0, 0), stored(0.25f));
  EXPECT_EQ(view->traceLengthOf(1), 101);
}

TEST_F(CurveViewTest, ClearEmptiesEveryTraceAtTheNextDraw) {
  for (float v : {99.5f, 0.5f, 0.5f, 99.3f, 0.3f, 0.3f}) view->setTrace(v);
  view->clear();
  view->setTrace(0.4f);  // stored after the clear, dropped with it
  EXPECT_EQ(view->traceLengthOf(0), 4);
  frame.idle();
  for (int role = 0; role < 3; ++role) EXPECT_EQ(view->traceLengthOf(role), 0) << role;
  EXPECT_TRUE(sameColour(pixel(21, 131 - stored(0.3f)), CCurveView::kBackgroundColor));
}

TEST_F(CurveViewTest, FarOffValuesAreDrawnWithoutOverflow) {
  for (float v : {1e30f, -1e30f, NAN, INFINITY}) {
    view->setStart(v);
    view->setTrace(v);
    view->setTrace(0.5f);
  }
  frame.idle();
  EXPECT_TRUE(sameColour(pixel(21, 131 - stored(0.5f)), CCurveView::kCurrentTraceColor));
}

}  // namespace
