// What an offscreen frame redraws: only the changed pixels, with the views
// around and over them drawn again in order, so that the picture equals one
// drawn anew; and nothing at all while nothing changes.
#include <gtest/gtest.h>

#include "editor/curve_view.h"
#include "gui/cframe.h"
#include "gui/ckick_button.h"
#include "gui/cslider.h"
#include "gui/cvu_meter.h"
#include "tests/editor/pixels.h"
#include "tests/editor/skin.h"

namespace {

constexpr CRect kFrameRect{0, 0, 200, 160};

// The same views in two frames; the reference draws everything at each idle.
class FramePair : public ::testing::Test {
 protected:
  FramePair() {
    for (CFrame* frame : {&partial, &reference}) {
      frame->setBackground(&skin[128]);
      // A meter partly under a button and a slider, all over the background.
      auto* meter = new CVuMeter({20, 20, 20 + skin.W(163), 20 + skin.H(163)}, &skin[162],
                                 &skin[163], 14, kVertical);
      auto* button = new CKickButton({15, 60, 15 + skin.W(129), 60 + skin.H(129) / 2}, nullptr,
                                     40, skin.H(129) / 2, &skin[129], {0, 0});
      auto* slider = new CVerticalSlider({24, 10, 24 + skin.W(152), 10 + skin.H(152)}, nullptr,
                                         3, 10, 10 + skin.H(152) - skin.W(166), &skin[166],
                                         nullptr, {0, 0}, kBottom);
      auto* curve = new CCurveView({80, 30, 181, 131}, nullptr, 31);
      frame->addView(meter);
      frame->addView(button);
      frame->addView(slider);
      frame->addView(curve);
      views.push_back({meter, button, slider, curve});
    }
  }

  template <typename Change>
  void change(Change&& apply) {
    apply(views[0]);
    apply(views[1]);
  }

  // Idles both; the drawn pixel count of the partial frame for this idle.
  uint64_t idle() {
    const uint64_t before = partial.getPaintCounts().pixelsDrawn;
    reference.invalidRect(kFrameRect);
    partial.idle();
    reference.idle();
    return partial.getPaintCounts().pixelsDrawn - before;
  }

  bool samePictures() {
    for (int32_t y = 0; y < kFrameRect.bottom; ++y)
      for (int32_t x = 0; x < kFrameRect.right; ++x)
        if (!sameColour(pixelOf(partial.getSurface(), x, y), pixelOf(reference.getSurface(), x, y))) {
          ADD_FAILURE() << "pixel " << x << ", " << y;
          return false;
        }
    return true;
  }

  struct Views {
    CVuMeter* meter;
    CKickButton* button;
    CVerticalSlider* slider;
    CCurveView* curve;
  };

  Skin skin;
  CFrame partial{kFrameRect, nullptr, nullptr};
  CFrame reference{kFrameRect, nullptr, nullptr};
  std::vector<Views> views;
};

TEST_F(FramePair, TheFirstIdleDrawsEverythingAndTheNextNothing) {
  EXPECT_EQ(idle(), uint64_t{200} * 160);
  EXPECT_TRUE(samePictures());
  EXPECT_EQ(idle(), 0u);
  EXPECT_EQ(partial.getPaintCounts().redraws, 1u);
}

TEST_F(FramePair, AMeterRedrawsTheSegmentsThatChangeWithTheViewsOverThem) {
  idle();
  const int32_t height = skin.H(163);
  // 0.5 lights 7 of 14 segments: the lower half of the meter, under the
  // button and the slider's handle.
  change([](Views& v) { v.meter->setValue(0.5f); });
  EXPECT_EQ(idle(), uint64_t(skin.W(163)) * uint64_t(height * 7 / 14));
  EXPECT_TRUE(samePictures());
  // Within the same segment count: the view is dirty, no pixel changes.
  change([](Views& v) { v.meter->setValue(0.52f); });
  EXPECT_EQ(idle(), 0u);
  EXPECT_FALSE(views[0].meter->isDirty());
  // Falling: one step of 0.1 per idle, each the band of the segments that go out.
  change([](Views& v) { v.meter->setValue(0.0f); });
  uint64_t fallen = 0;
  for (int i = 0; i < 10 && views[0].meter->isDirty(); ++i) {
    fallen += idle();
    EXPECT_TRUE(samePictures()) << i;
  }
  EXPECT_FALSE(views[0].meter->isDirty());
  EXPECT_EQ(fallen, uint64_t(skin.W(163)) * uint64_t(height * 7 / 14));
}

TEST_F(FramePair, AViewUnderAChangedOneIsDrawnAgainInItsPlace) {
  idle();
  change([](Views& v) { v.meter->setValue(1.0f); });
  idle();
  // The slider's handle moves over the lit meter; the button below keeps
  // its picture over both.
  for (float value : {0.0f, 0.3f, 0.8f, 1.0f}) {
    change([value](Views& v) { v.slider->setValue(value); });
    idle();
    EXPECT_TRUE(samePictures()) << value;
  }
  change([](Views& v) { v.button->setValue(1.0f); });
  idle();
  EXPECT_TRUE(samePictures());
}

TEST_F(FramePair, TheCurveViewRedrawsTheNewSegmentOfItsTrace) {
  idle();
  change([](Views& v) {
    v.curve->setStart(0.8f);
    v.curve->setEnd(0.2f);
    v.curve->setShape(0.3f);
    v.curve->setDecay(0.7f);
    v.curve->setTrace(99.0f + 0.1f);
  });
  idle();
  for (int i = 1; i < 30; ++i) {
    const float level = 0.1f + 0.02f * static_cast<float>(i);
    change([level](Views& v) { v.curve->setTrace(level); });
    // Two columns, as high as the step between the two points (plus one).
    EXPECT_LE(idle(), 2u * 4u) << i;
    EXPECT_TRUE(samePictures()) << i;
  }
  // A new sweep recolours the older traces: the whole view.
  change([](Views& v) { v.curve->setTrace(99.0f + 0.5f); });
  EXPECT_EQ(idle(), 101u * 101u);
  EXPECT_TRUE(samePictures());
  change([](Views& v) { v.curve->clear(); });
  idle();
  EXPECT_TRUE(samePictures());
}

}  // namespace
