// What the engine's messages, the preset buttons and the EnvMod reset show in
// the open editor, and how messages from another thread reach the views.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "editor/curve_view.h"
#include "engine/editor_messages.h"
#include "params/factory_programs.h"
#include "params/parameter_ids.h"
#include "gui/cparam_display.h"
#include "gui/cvu_meter.h"
#include "resources/skin_layout.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/skin.h"

namespace {

// The tests feed the open editor in two ways, by parameter indices used as messages and by mouse
// events on its frame. They judge the outcome by frame pixels, view values and the calls the
// recording host collected. Trace, meter, lamp, tempo and clear messages are checked after an
// idle, while preset messages and clicks are checked without one. View constants are positions
// passed to view(), so they must follow the order in which the editor holds its views.
constexpr std::size_t kThresholdMeterView = 23;
constexpr std::size_t kSelectivityMeterView = 24;
constexpr std::size_t kClipLampView = 25;
constexpr std::size_t kCurveViewIndex = 26;
constexpr std::size_t kEnvModResetView = 27;
constexpr std::size_t kFirstPresetView = 28;
constexpr std::size_t kTempoDisplayView = 43;
// Right and bottom are exclusive, as the pixel loops below use them. Trace rows are counted
// upwards from bottom.
constexpr CRect kCurveRect{skin::kCurveView.left, skin::kCurveView.top, skin::kCurveView.right,
                           skin::kCurveView.bottom};

class EditorMessagesTest : public EditorTest {
 protected:
  // The cast result is dereferenced directly, so kCurveViewIndex has to name the position of a
  // CCurveView.
  CCurveView& curve() { return *dynamic_cast<CCurveView*>(view(kCurveViewIndex)); }
  // Finds the first view with the tag but passes over meters, so a meter sharing a parameter's tag
  // is not mistaken for its control. Returns null when no view matches.
  CControl* parameterControl(int32_t tag) {
    for (CControl* v : frame().getViews())
      if (v->getTag() == tag && dynamic_cast<CVuMeter*>(v) == nullptr) return v;
    return nullptr;
  }
  std::string tempoText() {
    char text[kParamDisplayTextBytes];
    dynamic_cast<CParamDisplay*>(view(kTempoDisplayView))->getText(text);
    return text;
  }
  // Presses and releases at the centre of the view without an idle in between, so whatever a test
  // checks right afterwards must have happened inside the mouse handlers.
  void click(std::size_t viewIndex) {
    const CRect r = view(viewIndex)->getViewSize();
    const CPoint centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    frame().mouseDown(centre);
    frame().mouseUp(centre);
  }
  // Whether every pixel of the meter shows the given bitmap.
  bool meterShows(std::size_t viewIndex, int32_t bitmapId) {
    // The bitmap is read from its own top left corner, hence the subtraction of r.left and r.top.
    // The first differing pixel settles the answer.
    const CRect r = view(viewIndex)->getViewSize();
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (!sameColour(pixel(x, y), pixelOf(skin[bitmapId].getSurface(), x - r.left, y - r.top)))
          return false;
    return true;
  }
  int countInCurve(CColor colour) {
    int count = 0;
    for (int32_t y = kCurveRect.top; y < kCurveRect.bottom; ++y)
      for (int32_t x = kCurveRect.left; x < kCurveRect.right; ++x)
        count += sameColour(pixel(x, y), colour) ? 1 : 0;
    return count;
  }
  // The row at which the curve view draws a trace value (a sweep's first one
  // arrives as value + 99).
  static int32_t traceRow(float sent) {
    // Anything above 50 must be a sweep's first value: 99.5 becomes 0.5, which lands 51 rows above
    // bottom. The extra 0.0001 keeps a product that rounds to just under a whole number from
    // losing a row when truncated; 0.15 gives 16.0001 and so 16 rows.
    const float v = sent > 50.0f ? sent - 99.0f : sent;
    return kCurveRect.bottom - static_cast<int32_t>(v * 100.0f + 1.0001f);
  }

  Skin skin;
};

// Sends two sweeps, the second starting while the first is the current one. The first must then
// change to the previous colour and the second take the current colour, one value per column from
// the left edge.
TEST_F(EditorMessagesTest, TraceValuesAppearInTheirColoursAtTheirRows) {
  // Curve flat on the top row, no flip path: nothing else in the trace rows.
  effect.setParameter(kStartIsEnd, 0.0f);
  effect.setParameter(kStartFreq, 1.0f);
  effect.setParameter(kEndFreq, 1.0f);
  effect.setParameter(kStartFlip, 1.0f);
  effect.setParameter(kEndFlip, 1.0f);
  openEditor();
  idle();
  // The first sweep stays at 0.35 or below and the second at 0.7 or above, so their rows never
  // meet and neither hides the other in the three columns they share.
  const float first[] = {99.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f};
  const float second[] = {99.7f, 0.72f, 0.74f};
  for (float v : first) editor().setParameter(kTraceValue, v);
  for (float v : second) editor().setParameter(kTraceValue, v);
  // The messages wait for the GUI thread's idle.
  EXPECT_EQ(curve().traceLengthOf(0), 0);
  idle();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(sameColour(pixel(kCurveRect.left + i, traceRow(second[i])),
                           CCurveView::kCurrentTraceColor))
        << i;
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(sameColour(pixel(kCurveRect.left + i, traceRow(first[i])),
                           CCurveView::kPreviousTraceColor))
        << i;
}

// Checks both the text and the drawn pixels, since the text alone would not show that the display
// was redrawn.
TEST_F(EditorMessagesTest, TempoDisplayShowsNotAvailableUntilTheFirstTempo) {
  openEditor();
  idle();
  EXPECT_EQ(tempoText(), "N/A");
  const CRect r = view(kTempoDisplayView)->getViewSize();
  // Returns the display's pixels as packed RGB together with the number of white ones. The pixels
  // tell two states apart, and the white count shows that something is written in each.
  const auto picture = [&] {
    std::vector<uint32_t> pixels;
    int white = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) {
        const CColor c = pixel(x, y);
        pixels.push_back(uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue);
        white += sameColour(c, kWhiteCColor) ? 1 : 0;
      }
    return std::make_pair(pixels, white);
  };
  const auto [notAvailable, whiteBefore] = picture();
  editor().setParameter(kTempoDisplay, 120.0f);
  idle();
  EXPECT_EQ(tempoText(), "120.0");
  const auto [tempo, whiteAfter] = picture();
  EXPECT_NE(notAvailable, tempo);
  EXPECT_GT(whiteBefore, 0);
  EXPECT_GT(whiteAfter, 0);
  // A tempo of 0 stands for no tempo, so the picture must return exactly to the one taken before
  // the first tempo.
  editor().setParameter(kTempoDisplay, 0.0f);
  idle();
  EXPECT_EQ(picture().first, notAvailable);
}

TEST_F(EditorMessagesTest, ClearDisplayEmptiesTracesAndMetersButNotTheClipLamp) {
  openEditor();
  // The leading 99.5 starts a sweep and three more values follow, which gives the clear something
  // to remove.
  for (float v : {99.5f, 0.5f, 0.5f, 0.5f}) editor().setParameter(kTraceValue, v);
  editor().setParameter(kMeterSelectivity, 1.0f);
  editor().setParameter(kMeterThreshold, 1.0f);
  editor().setParameter(kLampClip, 1.0f);
  idle();
  // Bitmaps 162, 164 and 174 are the lit states. They are required here because the checks after
  // the clear would prove nothing if the views had never lit up.
  ASSERT_TRUE(meterShows(kThresholdMeterView, 162));
  ASSERT_TRUE(meterShows(kSelectivityMeterView, 164));
  ASSERT_TRUE(meterShows(kClipLampView, 174));
  ASSERT_GT(countInCurve(CCurveView::kCurrentTraceColor), 0);

  editor().setParameter(kClearDisplay, 999.0f);
  idle();
  EXPECT_EQ(countInCurve(CCurveView::kCurrentTraceColor), 0);
  // The values drop to zero with a single idle, although the drawn meters lag behind them.
  EXPECT_EQ(view(kThresholdMeterView)->getValue(), 0.0f);
  EXPECT_EQ(view(kSelectivityMeterView)->getValue(), 0.0f);
  // The meters fall by at most 0.1 per redraw.
  idle(10);
  EXPECT_TRUE(meterShows(kThresholdMeterView, 163));
  EXPECT_TRUE(meterShows(kSelectivityMeterView, 165));
  // The lamp keeps both its picture and its value, so the clear must leave it out.
  EXPECT_TRUE(meterShows(kClipLampView, 174));
  EXPECT_EQ(view(kClipLampView)->getValue(), 1.0f);
}

// Loads row 2 by message and checks three places for each parameter: the automation calls to the
// host, the effect's value and the control's value. No idle runs in between, so all three must be
// up to date when the message returns.
TEST_F(EditorMessagesTest, PresetMessageLoadsTheFactoryRowWithOneDisplayUpdate) {
  openEditor();
  char nameBefore[64];
  effect.getProgramName(nameBefore);
  // Drops the calls made while opening, so the single display update counted below belongs to the
  // preset.
  host.clear();
  editor().setParameter(kPreset1 + 2, 1.0f);
  EXPECT_EQ(host.calls(audioMasterUpdateDisplay).size(), 1u);
  const std::vector<HostCall> automated = host.calls(audioMasterAutomate);
  for (int32_t i = 0; i < kNumParams; ++i) {
    bool told = false;
    // One call with the right index and value is enough; further calls for the same parameter are
    // not counted against it.
    for (const HostCall& call : automated)
      told = told || (call.index == i && call.opt == fProgramValues[2][i]);
    EXPECT_TRUE(told) << i;
    EXPECT_EQ(effect.getParameter(i), fProgramValues[2][i]) << i;
    EXPECT_EQ(parameterControl(i)->getValue(), effect.getParameter(i)) << i;
  }
  char nameAfter[64];
  effect.getProgramName(nameAfter);
  // Loading a row changes the parameter values but leaves the current program's name alone.
  EXPECT_STREQ(nameAfter, nameBefore);
}

TEST_F(EditorMessagesTest, PresetButtonClickReportsItsTagAsAGesture) {
  openEditor();
  host.clear();
  // The sixth preset button carries tag kPreset1 + 5 and loads row 5, so view position, tag and
  // row advance together.
  click(kFirstPresetView + 5);
  for (int32_t i = 0; i < kNumParams; ++i)
    EXPECT_EQ(effect.getParameter(i), fProgramValues[5][i]) << i;
  ASSERT_EQ(host.calls(audioMasterBeginEdit).size(), 1u);
  EXPECT_EQ(host.calls(audioMasterBeginEdit)[0].index, kPreset1 + 5);
  ASSERT_EQ(host.calls(audioMasterEndEdit).size(), 1u);
  EXPECT_EQ(host.calls(audioMasterEndEdit)[0].index, kPreset1 + 5);
  // Pressed and released: two notifications, two loads of the same row.
  EXPECT_EQ(host.calls(audioMasterUpdateDisplay).size(), 2u);
}

TEST_F(EditorMessagesTest, EnvModResetSetsTheMiddleWithoutTellingTheHost) {
  // Starts away from the middle, so that 0.5 afterwards can only come from the reset.
  effect.setParameter(kEnvMod, 0.9f);
  openEditor();
  host.clear();
  click(kEnvModResetView);
  EXPECT_EQ(effect.getParameter(kEnvMod), 0.5f);
  EXPECT_EQ(parameterControl(kEnvMod)->getValue(), 0.5f);
  // Only calls for kEnvMod are ruled out; the button may still report other indices.
  for (const HostCall& call : host.calls(audioMasterAutomate)) EXPECT_NE(call.index, kEnvMod);
}

TEST_F(EditorMessagesTest, ChangesFromAnotherThreadReachTheViewsAtIdle) {
  openEditor();
  idle();
  CControl* dryWet = parameterControl(kDryWet);
  const float before = dryWet->getValue();
  std::thread audio([&] {
    // Picks a value that differs from the current one, 0.3 if it is already 0.8, so that the
    // change can be seen.
    effect.setParameter(kDryWet, before == 0.8f ? 0.3f : 0.8f);
    effect.setParameter(kMeterThreshold, 1.0f);
  });
  // Joining first means both changes have been made before the views are read. Unchanged views
  // then show that the change is waiting for the idle, not that the thread was late.
  audio.join();
  EXPECT_EQ(dryWet->getValue(), before);
  EXPECT_EQ(view(kThresholdMeterView)->getValue(), 0.0f);
  idle();
  EXPECT_EQ(dryWet->getValue(), effect.getParameter(kDryWet));
  EXPECT_EQ(view(kThresholdMeterView)->getValue(), 1.0f);
}

// Messages sent to a closed editor must not be kept for the next opening: afterwards there is no
// trace, the meter is empty and no tempo is shown.
TEST_F(EditorMessagesTest, WhatArrivesWhileClosedIsDroppedAndReopeningStartsDark) {
  openEditor();
  editor().close();
  for (float v : {99.5f, 0.5f, 0.5f}) editor().setParameter(kTraceValue, v);
  editor().setParameter(kMeterSelectivity, 1.0f);
  editor().setParameter(kTempoDisplay, 120.0f);
  // These indices, a negative one among them, must pass through a closed editor without effect on
  // the next opening.
  for (int32_t index : {-1, 30, 31, 35, 48}) editor().setParameter(index, 1.0f);
  openEditor();
  idle();
  EXPECT_EQ(curve().traceLengthOf(0), 0);
  EXPECT_TRUE(meterShows(kSelectivityMeterView, 165));
  EXPECT_EQ(tempoText(), "N/A");
}

TEST_F(EditorMessagesTest, SnapshotIsWrittenOnlyWhileOpen) {
  const std::string path = ::testing::TempDir() + "editor-test-snapshot.png";
  EXPECT_FALSE(editor().writeSnapshot(path.c_str()));
  openEditor();
  ASSERT_TRUE(editor().writeSnapshot(path.c_str()));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // The snapshot has the size of background bitmap 128, the whole panel at scale 1.
  EXPECT_EQ(cairo_image_surface_get_width(png), skin.W(128));
  EXPECT_EQ(cairo_image_surface_get_height(png), skin.H(128));
  // Compares every seventh pixel in both directions, which samples the whole picture at about a
  // fiftieth of the work.
  for (int32_t y = 0; y < skin.H(128); y += 7)
    for (int32_t x = 0; x < skin.W(128); x += 7)
      ASSERT_TRUE(sameColour(pixelOf(png, x, y), pixel(x, y))) << x << ", " << y;
  cairo_surface_destroy(png);
  std::remove(path.c_str());
  // The editor is still open here, so the false result comes from the path that cannot be written.
  EXPECT_FALSE(editor().writeSnapshot("/nonexistent-directory/snapshot.png"));
}

}  // namespace
