// The 44 views of the open editor: where they are, what they are, and that
// each parameter control shows the effect's value in its pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/curve_view.h"
#include "engine/editor_messages.h"
#include "params/parameter_ids.h"
#include "platform/gui/ckick_button.h"
#include "platform/gui/con_off_button.h"
#include "platform/gui/cparam_display.h"
#include "platform/gui/cslider.h"
#include "platform/gui/cvertical_switch.h"
#include "platform/gui/cvu_meter.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/skin.h"

namespace {

enum class Kind { kHorizontal, kVertical, kSwitch, kOnOff };

// One row per parameter control, in the editor's drawing order: where its
// rectangle starts, the bitmap that shows its value (the handle of a slider)
// and, for a switch, its positions; and the value the test gives it.
struct ControlRow {
  int32_t tag;
  Kind kind;
  int32_t x, y;
  int32_t bitmap;
  int32_t positions;
  float value;
};

constexpr ControlRow kControls[] = {
    {kDecay, Kind::kHorizontal, 217, 156, 166, 0, 0.9f},
    {kHold, Kind::kHorizontal, 217, 20, 166, 0, 0.6f},
    {kFilterQ, Kind::kHorizontal, 7, 69, 170, 0, 0.3f},
    {kLpHp, Kind::kHorizontal, 7, 100, 170, 0, 0.8f},
    {kBpLevel, Kind::kHorizontal, 7, 132, 170, 0, 0.15f},
    {kStartFreq, Kind::kVertical, 199, 38, 166, 0, 0.7f},
    {kEndFreq, Kind::kVertical, 335, 38, 166, 0, 0.2f},
    {kLfoAmount, Kind::kVertical, 13, 193, 167, 0, 0.35f},
    {kLfoDelay, Kind::kVertical, 44, 193, 167, 0, 0.65f},
    {kLfoFreq, Kind::kVertical, 75, 193, 167, 0, 0.45f},
    {kSelectivity, Kind::kVertical, 305, 193, 169, 0, 0.25f},
    {kThreshold, Kind::kVertical, 241, 193, 168, 0, 0.85f},
    {kDryWet, Kind::kVertical, 372, 193, 170, 0, 0.55f},
    {kFilterVol, Kind::kVertical, 341, 193, 170, 0, 0.1f},
    {kEnvSpeed, Kind::kVertical, 392, 38, 167, 0, 0.95f},
    {kEnvMod, Kind::kVertical, 425, 38, 167, 0, 0.05f},
    {kAttack, Kind::kHorizontal, 222, 7, 145, 0, 0.4f},
    {kLfoSync, Kind::kSwitch, 143, 205, 139, 3, 0.5f},
    {kEndFlip, Kind::kSwitch, 357, 56, 140, 3, 0.0f},
    {kStartFlip, Kind::kSwitch, 183, 56, 140, 3, 0.5f},
    {kTrigSync, Kind::kSwitch, 190, 198, 141, 6, 0.6f},
    {kLfoFreqSource, Kind::kSwitch, 99, 198, 142, 6, 0.4f},
    {kDynaQ, Kind::kSwitch, 131, 74, 173, 5, 0.75f},
    {kStartIsEnd, Kind::kOnOff, 160, 162, 138, 0, 0.0f},
    {kClip, Kind::kOnOff, 347, 162, 144, 0, 1.0f},
    {kLfoSyncFlip, Kind::kOnOff, 143, 259, 143, 0, 1.0f},
    {kLfoRange, Kind::kOnOff, 113, 180, 178, 0, 0.0f},
    {kMidiTrig, Kind::kOnOff, 406, 237, 172, 0, 1.0f},
    {kMidiTrack, Kind::kOnOff, 406, 261, 171, 0, 0.0f},
    {kMidiVeloc, Kind::kOnOff, 406, 284, 177, 0, 1.0f},
};

// Position in the frame's list of each row above: 23 sliders and switches
// first, then the on/off buttons after the meters, curve view and push buttons.
std::size_t viewIndexOf(std::size_t row) { return row < 23 ? row : row + 13; }

float unit(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }

class EditorLayoutTest : public EditorTest {
 protected:
  CRect controlRect(const ControlRow& c) {
    switch (c.kind) {
      case Kind::kHorizontal:
        if (c.tag == kAttack) return {c.x, c.y, c.x + skin.W(159), c.y + skin.H(159)};
        return {c.x, c.y, c.x + skin.W(151), c.y + skin.H(151)};
      case Kind::kVertical:
        return {c.x, c.y, c.x + skin.W(152), c.y + skin.H(152)};
      case Kind::kSwitch:
        return {c.x, c.y, c.x + skin.W(c.bitmap), c.y + skin.H(c.bitmap) / c.positions};
      case Kind::kOnOff:
        return {c.x, c.y, c.x + skin.W(c.bitmap), c.y + skin.H(c.bitmap) / 2};
    }
    return {};
  }

  // Where the picture that shows value v lies, and which point of the bitmap
  // is drawn at its top-left corner.
  std::pair<CRect, CPoint> valuePicture(const ControlRow& c, float v) {
    const int32_t w = skin.W(c.bitmap);
    const int32_t h = skin.H(c.bitmap);
    switch (c.kind) {
      case Kind::kHorizontal: {
        const int32_t last = c.tag == kAttack ? c.x + skin.W(159) - skin.W(145)
                                              : c.x + skin.W(151) - skin.H(166);
        const int32_t edge = c.x + static_cast<int32_t>(std::lround(unit(v) * float(last - c.x)));
        return {{edge, c.y, edge + w, c.y + h}, {0, 0}};
      }
      case Kind::kVertical: {
        const int32_t last = c.y + skin.H(152) - skin.W(166);
        const int32_t edge =
            c.y + static_cast<int32_t>(std::lround((1.0f - unit(v)) * float(last - c.y)));
        return {{c.x, edge, c.x + w, edge + h}, {0, 0}};
      }
      case Kind::kSwitch: {
        const int32_t imageHeight = h / c.positions;
        const auto k = static_cast<int32_t>(std::floor(unit(v) * float(c.positions - 1) + 0.5f));
        return {controlRect(c), {0, k * imageHeight}};
      }
      case Kind::kOnOff:
        return {controlRect(c), {0, v != 0.0f ? h / 2 : 0}};
    }
    return {};
  }

  // Compares every opaque pixel of the picture with the frame, inside the
  // control and outside any view drawn after it. Returns how many matched.
  int comparePicture(const ControlRow& c, std::size_t viewIndex, float v) {
    const auto [area, source] = valuePicture(c, v);
    const CRect visible = area.intersection(controlRect(c));
    cairo_surface_t* image = skin[c.bitmap].getSurface();
    int matched = 0;
    for (int32_t y = visible.top; y < visible.bottom; ++y) {
      for (int32_t x = visible.left; x < visible.right; ++x) {
        bool covered = false;
        for (std::size_t later = viewIndex + 1; later < frame().getViews().size(); ++later)
          covered = covered || view(later)->getViewSize().pointInside({x, y});
        const CColor expected = pixelOf(image, source.x + x - area.left, source.y + y - area.top);
        if (covered || expected.alpha != 255) continue;
        EXPECT_TRUE(sameColour(pixel(x, y), expected))
            << "tag " << c.tag << " at " << x << ", " << y << ": " << pixel(x, y) << " not "
            << expected;
        ++matched;
      }
    }
    return matched;
  }

  Skin skin;
};

TEST_F(EditorLayoutTest, RectangleIsTheBackgroundsSizeBeforeTheFirstOpen) {
  EXPECT_EQ(editor().getRect(), (CRect{0, 0, skin.W(128), skin.H(128)}));
  EXPECT_GT(skin.W(128), 0);
}

TEST_F(EditorLayoutTest, EveryControlShowsTheEffectsValueAfterOpen) {
  for (const ControlRow& c : kControls) effect.setParameter(c.tag, c.value);
  openEditor();
  idle();
  ASSERT_EQ(frame().getViews().size(), 44u);
  for (std::size_t row = 0; row < std::size(kControls); ++row) {
    const ControlRow& c = kControls[row];
    CControl* control = view(viewIndexOf(row));
    EXPECT_EQ(control->getTag(), c.tag);
    EXPECT_EQ(control->getViewSize(), controlRect(c)) << "tag " << c.tag;
    const float shown = effect.getParameter(c.tag);
    EXPECT_EQ(control->getValue(), shown) << "tag " << c.tag;
    EXPECT_GT(comparePicture(c, viewIndexOf(row), shown), 0) << "tag " << c.tag;
  }
}

TEST_F(EditorLayoutTest, MetersButtonsCurveAndTempoDisplaySitWhereTheTableSays) {
  openEditor();
  const auto meter = [&](std::size_t n, int32_t x, int32_t y, int32_t unlit) {
    auto* v = dynamic_cast<CVuMeter*>(view(n));
    ASSERT_NE(v, nullptr) << n;
    EXPECT_EQ(v->getViewSize(), (CRect{x, y, x + skin.W(unlit), y + skin.H(unlit)})) << n;
  };
  meter(23, 271, 203, 163);
  meter(24, 288, 203, 165);
  meter(25, 346, 180, 175);
  ASSERT_NE(dynamic_cast<CCurveView*>(view(26)), nullptr);
  EXPECT_EQ(view(26)->getViewSize(), (CRect{227, 48, 328, 149}));
  EXPECT_EQ(view(26)->getTag(), 31);
  const auto push = [&](std::size_t n, int32_t tag, int32_t x, int32_t y, int32_t sizeId) {
    ASSERT_NE(dynamic_cast<CKickButton*>(view(n)), nullptr) << n;
    EXPECT_EQ(view(n)->getTag(), tag);
    EXPECT_EQ(view(n)->getViewSize(),
              (CRect{x, y, x + skin.W(sizeId), y + skin.H(sizeId) / 2}))
        << n;
  };
  push(27, kEnvModReset, 425, 159, 137);
  for (int32_t k = 0; k < 8; ++k) push(28 + static_cast<std::size_t>(k), kPreset1 + k, 84 + 45 * k, 318, 129);
  ASSERT_NE(dynamic_cast<CParamDisplay*>(view(43)), nullptr);
  EXPECT_EQ(view(43)->getViewSize(), (CRect{141, 280, 186, 299}));
}

TEST_F(EditorLayoutTest, OpeningAgainWithoutClosingReplacesTheWindow) {
  openEditor();
  openEditor();
  EXPECT_EQ(frame().getViews().size(), 44u);
  EXPECT_TRUE(editor().isOpened());
  editor().close();
  EXPECT_EQ(editor().getFrame(), nullptr);
}

}  // namespace
