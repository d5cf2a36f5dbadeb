// The 44 views of the open editor: where they are, what they are, and that
// each parameter control shows the effect's value in its pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/curve_view.h"
#include "engine/editor_messages.h"
#include "params/parameter_ids.h"
#include "gui/ckick_button.h"
#include "gui/con_off_button.h"
#include "gui/cparam_display.h"
#include "gui/cslider.h"
#include "gui/cvertical_switch.h"
#include "gui/cvu_meter.h"
#include "resources/skin_layout.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/skin.h"

namespace {

// Checks the open editor against a table of its parameter controls, both as objects and as pixels.
// A test sets parameters on the effect, opens the editor, idles it so that it draws, then finds
// each view by its index. valuePicture works out which part of a bitmap belongs where for a value,
// and comparePicture holds the frame's pixels against it. The remaining views are checked by type
// and box, and the window's size and reopening have tests of their own.
enum class Kind { kHorizontal, kVertical, kSwitch, kOnOff };

// One row per parameter control, in the editor's drawing order: its box in
// the skin's layout, the bitmap that shows its value (the handle of a slider)
// and, for a switch, its positions; and the value the test gives it.
struct ControlRow {
  int32_t tag;
  Kind kind;
  skin::Box box;
  int32_t bitmap;
  // Zero except for switches, where valuePicture divides by it.
  int32_t positions;
  float value;
};

// The order is part of the test: viewIndexOf turns a row number into a view index. 17 sliders and
// 6 switches fill views 0 to 22, and the 7 buttons fill 36 to 42, after 3 meters, the curve view
// and 9 push buttons. A new row shifts these numbers.
constexpr ControlRow kControls[] = {
    {kDecay, Kind::kHorizontal, skin::kDecaySlider, 166, 0, 0.9f},
    {kHold, Kind::kHorizontal, skin::kHoldSlider, 166, 0, 0.6f},
    {kFilterQ, Kind::kHorizontal, skin::kFilterQSlider, 170, 0, 0.3f},
    {kLpHp, Kind::kHorizontal, skin::kLpHpSlider, 170, 0, 0.8f},
    {kBpLevel, Kind::kHorizontal, skin::kBpLevelSlider, 170, 0, 0.15f},
    {kStartFreq, Kind::kVertical, skin::kStartFreqSlider, 166, 0, 0.7f},
    {kEndFreq, Kind::kVertical, skin::kEndFreqSlider, 166, 0, 0.2f},
    {kLfoAmount, Kind::kVertical, skin::kLfoAmountSlider, 167, 0, 0.35f},
    {kLfoDelay, Kind::kVertical, skin::kLfoDelaySlider, 167, 0, 0.65f},
    {kLfoFreq, Kind::kVertical, skin::kLfoFreqSlider, 167, 0, 0.45f},
    {kSelectivity, Kind::kVertical, skin::kSelectivitySlider, 169, 0, 0.25f},
    {kThreshold, Kind::kVertical, skin::kThresholdSlider, 168, 0, 0.85f},
    {kDryWet, Kind::kVertical, skin::kDryWetSlider, 170, 0, 0.55f},
    {kFilterVol, Kind::kVertical, skin::kFilterVolSlider, 170, 0, 0.1f},
    {kEnvSpeed, Kind::kVertical, skin::kEnvSpeedSlider, 167, 0, 0.95f},
    {kEnvMod, Kind::kVertical, skin::kEnvModSlider, 167, 0, 0.05f},
    {kAttack, Kind::kHorizontal, skin::kAttackSlider, 145, 0, 0.4f},
    {kLfoSync, Kind::kSwitch, skin::kLfoSyncSwitch, 139, 3, 0.5f},
    {kEndFlip, Kind::kSwitch, skin::kEndFlipSwitch, 140, 3, 0.0f},
    {kStartFlip, Kind::kSwitch, skin::kStartFlipSwitch, 140, 3, 0.5f},
    {kTrigSync, Kind::kSwitch, skin::kTrigSyncSwitch, 141, 6, 0.6f},
    {kLfoFreqSource, Kind::kSwitch, skin::kLfoSourceSwitch, 142, 6, 0.4f},
    {kDynaQ, Kind::kSwitch, skin::kDynaQSwitch, 173, 5, 0.75f},
    {kStartIsEnd, Kind::kOnOff, skin::kStartIsEndButton, 138, 0, 0.0f},
    {kClip, Kind::kOnOff, skin::kClipButton, 144, 0, 1.0f},
    {kLfoSyncFlip, Kind::kOnOff, skin::kLfoSyncFlipButton, 143, 0, 1.0f},
    {kLfoRange, Kind::kOnOff, skin::kLfoRangeButton, 178, 0, 0.0f},
    {kMidiTrig, Kind::kOnOff, skin::kMidiTrigButton, 172, 0, 1.0f},
    {kMidiTrack, Kind::kOnOff, skin::kMidiTrackButton, 171, 0, 0.0f},
    {kMidiVeloc, Kind::kOnOff, skin::kMidiVelocButton, 177, 0, 1.0f},
};

CRect rectOf(const skin::Box& box) { return {box.left, box.top, box.right, box.bottom}; }

// Position in the frame's list of each row above: 23 sliders and switches
// first, then the on/off buttons after the meters, curve view and push buttons.
std::size_t viewIndexOf(std::size_t row) { return row < 23 ? row : row + 13; }

// NaN fails the first comparison and becomes 0.
float unit(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }

class EditorLayoutTest : public EditorTest {
 protected:
  // Where the picture that shows value v lies, and which point of the bitmap
  // is drawn at its top-left corner.
  std::pair<CRect, CPoint> valuePicture(const ControlRow& c, float v) {
    const int32_t w = skin.W(c.bitmap);
    const int32_t h = skin.H(c.bitmap);
    const int32_t x = c.box.left;
    const int32_t y = c.box.top;
    switch (c.kind) {
      case Kind::kHorizontal: {
        // The travel comes from bitmaps 151 and 166 for every horizontal slider except kAttack,
        // even where the row's own handle is 170.
        const int32_t last = c.tag == kAttack ? x + skin.W(159) - skin.W(145)
                                              : x + skin.W(151) - skin.H(166);
        const int32_t edge = x + static_cast<int32_t>(std::lround(unit(v) * float(last - x)));
        return {{edge, y, edge + w, y + h}, {0, 0}};
      }
      case Kind::kVertical: {
        const int32_t last = y + skin.H(152) - skin.W(166);
        // Vertical sliders are upside down: value 1 puts the handle at the top. With a travel of
        // 100 pixels, 0.7 places it 30 below the top.
        const int32_t edge = y + static_cast<int32_t>(std::lround((1.0f - unit(v)) * float(last - y)));
        return {{x, edge, x + w, edge + h}, {0, 0}};
      }
      case Kind::kSwitch: {
        const int32_t imageHeight = h / c.positions;
        // Rounds to the nearest position, halves upward. With 6 positions, 0.4 gives floor(2.0 +
        // 0.5) = 2, the third picture in the bitmap; 1 gives 5, the last.
        const auto k = static_cast<int32_t>(std::floor(unit(v) * float(c.positions - 1) + 0.5f));
        return {rectOf(c.box), {0, k * imageHeight}};
      }
      case Kind::kOnOff:
        // Any value but zero selects the lower half of the bitmap.
        return {rectOf(c.box), {0, v != 0.0f ? h / 2 : 0}};
    }
    return {};
  }

  // Compares every opaque pixel of the picture with the frame, inside the
  // control and outside any view drawn after it. Returns how many matched.
  int comparePicture(const ControlRow& c, std::size_t viewIndex, float v) {
    const auto [area, source] = valuePicture(c, v);
    const CRect visible = area.intersection(rectOf(c.box));
    cairo_surface_t* image = skin[c.bitmap].getSurface();
    int matched = 0;
    for (int32_t y = visible.top; y < visible.bottom; ++y) {
      for (int32_t x = visible.left; x < visible.right; ++x) {
        // Views are drawn in list order, so a later one may have painted over this pixel.
        bool covered = false;
        for (std::size_t later = viewIndex + 1; later < frame().getViews().size(); ++later)
          covered = covered || view(later)->getViewSize().pointInside({x, y});
        const CColor expected = pixelOf(image, source.x + x - area.left, source.y + y - area.top);
        // A pixel that is not opaque is mixed with what lies beneath, so the bitmap alone cannot
        // tell its final colour.
        if (covered || expected.alpha != 255) continue;
        EXPECT_TRUE(sameColour(pixel(x, y), expected))
            << "tag " << c.tag << " at " << x << ", " << y << ": " << pixel(x, y) << " not "
            << expected;
        // Counts compared pixels. The caller requires more than zero, as otherwise a wholly
        // covered or transparent picture would pass unchecked.
        ++matched;
      }
    }
    return matched;
  }

  // Shares its name with the namespace. Both work inside the class, because a name before :: is
  // looked up only among namespaces and types.
  Skin skin;
};

TEST_F(EditorLayoutTest, RectangleIsTheBackgroundsSizeBeforeTheFirstOpen) {
  // No test step has opened the editor yet: the size must be available without a frame.
  EXPECT_EQ(editor().getRect(), (CRect{0, 0, skin.W(128), skin.H(128)}));
  EXPECT_GT(skin.W(128), 0);
  ERect* rect = nullptr;
  ASSERT_EQ(effect.dispatcher(effEditGetRect, 0, 0, &rect, 0.0f), 1);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, skin.H(128));
  EXPECT_EQ(rect->right, skin.W(128));
}

TEST_F(EditorLayoutTest, EveryControlShowsTheEffectsValueAfterOpen) {
  // Set before opening, so the views must pick up existing values and not just follow later
  // changes.
  for (const ControlRow& c : kControls) effect.setParameter(c.tag, c.value);
  openEditor();
  idle();
  // The indices below hold only for exactly this number of views, so the test stops here
  // otherwise.
  ASSERT_EQ(frame().getViews().size(), 44u);
  for (std::size_t row = 0; row < std::size(kControls); ++row) {
    const ControlRow& c = kControls[row];
    CControl* control = view(viewIndexOf(row));
    EXPECT_EQ(control->getTag(), c.tag);
    EXPECT_EQ(control->getViewSize(), rectOf(c.box)) << "tag " << c.tag;
    // Read back from the effect, so the view is held to what the effect reports even if that
    // differs from the value set.
    const float shown = effect.getParameter(c.tag);
    EXPECT_EQ(control->getValue(), shown) << "tag " << c.tag;
    EXPECT_GT(comparePicture(c, viewIndexOf(row), shown), 0) << "tag " << c.tag;
  }
}

TEST_F(EditorLayoutTest, MetersButtonsCurveAndTempoDisplaySitInTheirBoxes) {
  openEditor();
  const auto meter = [&](std::size_t n, const skin::Box& box) {
    // A failed ASSERT leaves only the lambda, so the other views are still checked.
    ASSERT_NE(dynamic_cast<CVuMeter*>(view(n)), nullptr) << n;
    EXPECT_EQ(view(n)->getViewSize(), rectOf(box)) << n;
  };
  meter(23, skin::kThresholdMeter);
  meter(24, skin::kSelectivityMeter);
  meter(25, skin::kClipLamp);
  ASSERT_NE(dynamic_cast<CCurveView*>(view(26)), nullptr);
  EXPECT_EQ(view(26)->getViewSize(), rectOf(skin::kCurveView));
  EXPECT_EQ(view(26)->getTag(), 31);
  const auto push = [&](std::size_t n, int32_t tag, const skin::Box& box) {
    ASSERT_NE(dynamic_cast<CKickButton*>(view(n)), nullptr) << n;
    EXPECT_EQ(view(n)->getTag(), tag);
    EXPECT_EQ(view(n)->getViewSize(), rectOf(box)) << n;
  };
  push(27, kEnvModReset, skin::kEnvModResetButton);
  // Presets take views 28 to 35, and their tags must follow kPreset1 without a gap.
  for (int32_t k = 0; k < 8; ++k)
    push(28 + static_cast<std::size_t>(k), kPreset1 + k, skin::presetButton(k));
  ASSERT_NE(dynamic_cast<CParamDisplay*>(view(43)), nullptr);
  EXPECT_EQ(view(43)->getViewSize(), rectOf(skin::kTempoDisplay));
}

TEST_F(EditorLayoutTest, OpeningAgainWithoutClosingReplacesTheWindow) {
  openEditor();
  openEditor();
  // frame() asks the editor anew, so this is the second window's frame; views added to the old
  // ones would make 88.
  EXPECT_EQ(frame().getViews().size(), 44u);
  EXPECT_TRUE(editor().isOpened());
  editor().close();
  EXPECT_EQ(editor().getFrame(), nullptr);
}

}  // namespace
