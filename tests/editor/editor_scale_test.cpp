// The editor drawn at scales above 1: its size, a picture painted at the
// scale rather than enlarged, controls that react over their scaled boxes,
// a scale change while open, and the scale menu with the user's default.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_settings.h"
#include "gui/cpopup_menu.h"
#include "engine/editor_messages.h"
#include "params/parameter_ids.h"
#include "resources/skin_layout.h"
#include "tests/editor/editor_fixture.h"

namespace {

// A configuration folder of the test's own, so that no user's default
// reaches the editor and the menu writes nowhere else.
class ConfigHome {
 public:
  ConfigHome() {
    if (const char* before = getenv("XDG_CONFIG_HOME")) earlier = before;
    char pattern[] = "/tmp/drovanelle-config-XXXXXX";
    folder = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ConfigHome() {
    if (earlier.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", earlier.c_str(), 1);
    std::filesystem::remove_all(folder);
  }
  const std::string& path() const { return folder; }

 private:
  std::string folder;
  std::string earlier;
};

struct Picture {
  int32_t width;
  int32_t height;
  std::vector<uint32_t> pixels;

  uint32_t at(int32_t x, int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] &
           0xffffffu;
  }
};

Picture pictureOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  Picture p{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      p.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
  return p;
}

// An effect of its own with its editor, at a scale, with a few parameters off
// their start-up values so that the controls stand somewhere particular.
class ScaledEditor {
 public:
  explicit ScaledEditor(double scale) {
    effect->getAeffect()->user = &host;
    for (const auto& [index, value] : kSettings) effect->setParameter(index, value);
    editor().setScale(scale);
  }
  SorvoFilterEdit& editor() { return *editorObjectOf(*effect); }
  Picture openAndDraw() {
    editor().open(nullptr);
    editor().idle();
    return pictureOf(editor().getFrame()->getSurface());
  }

  static constexpr std::pair<int32_t, float> kSettings[] = {
      {kStartFreq, 0.8f}, {kEndFreq, 0.15f}, {kDecay, 0.7f}, {kEndFlip, 0.5f}, {kClip, 1.0f}};
  RecordingHost host;
  std::unique_ptr<AudioEffectX> effect{createEffectInstance(&RecordingHost::callback)};
};

int32_t scaled(int32_t v, double s) { return static_cast<int32_t>(std::lround(v * s)); }

class EditorScaleTest : public EditorTest {
 protected:
  ConfigHome config;
};

TEST_F(EditorScaleTest, AtScaleTwoThePictureIs920By692AndPaintedAtTheFinerGrid) {
  ScaledEditor one(1.0);
  ScaledEditor two(2.0);
  EXPECT_EQ(two.editor().getRect(), (CRect{0, 0, 920, 692}));
  const Picture small = one.openAndDraw();
  const Picture large = two.openAndDraw();
  ASSERT_EQ(large.width, 920);
  ASSERT_EQ(large.height, 692);
  // A pixel-doubled copy is made of 2 x 2 blocks of one colour, each the
  // colour of its pixel at scale 1; edges, text and lines drawn at the finer
  // grid split blocks and land between the old pixels.
  int64_t splitBlocks = 0;
  int64_t otherThanDoubled = 0;
  for (int32_t y = 0; y < small.height; ++y)
    for (int32_t x = 0; x < small.width; ++x) {
      const uint32_t first = large.at(2 * x, 2 * y);
      if (first != large.at(2 * x + 1, 2 * y) || first != large.at(2 * x, 2 * y + 1) ||
          first != large.at(2 * x + 1, 2 * y + 1))
        ++splitBlocks;
      if (first != small.at(x, y)) ++otherThanDoubled;
    }
  const int64_t blocks = int64_t{small.width} * small.height;
  EXPECT_GT(splitBlocks, blocks / 4) << "of " << blocks;
  EXPECT_GT(otherThanDoubled, blocks / 4) << "of " << blocks;
}

struct ControlBox {
  int32_t tag;
  skin::Box box;
};

// Boxes as the layout gives them at scale 1, one control of each kind.
const ControlBox kControlBoxes[] = {
    {kDecay, skin::kDecaySlider},        {kStartFreq, skin::kStartFreqSlider},
    {kEnvMod, skin::kEnvModSlider},      {kAttack, skin::kAttackSlider},
    {kTrigSync, skin::kTrigSyncSwitch},  {kEndFlip, skin::kEndFlipSwitch},
    {kClip, skin::kClipButton},          {kMidiVeloc, skin::kMidiVelocButton},
    {kPreset1 + 3, skin::presetButton(3)}, {kEnvModReset, skin::kEnvModResetButton},
};

TEST_F(EditorScaleTest, EveryControlReactsOverItsScaledBoxAndNowhereElse) {
  for (const double scale : {1.25, 2.0, 3.0}) {
    ScaledEditor scaledEditor(scale);
    scaledEditor.openAndDraw();
    CFrame& frame = *scaledEditor.editor().getFrame();
    for (const ControlBox& control : kControlBoxes) {
      const int32_t left = scaled(control.box.left, scale);
      const int32_t top = scaled(control.box.top, scale);
      const int32_t right = left + scaled(control.box.width(), scale);
      const int32_t bottom = top + scaled(control.box.height(), scale);
      const auto pressed = [&](CPoint p) {
        scaledEditor.host.clear();
        frame.mouseDown(p);
        frame.mouseUp(p);
        for (const HostCall& call : scaledEditor.host.calls(audioMasterBeginEdit))
          if (call.index == control.tag) return true;
        return false;
      };
      const CPoint inside[] = {{left, top}, {right - 1, bottom - 1}, {left, bottom - 1},
                               {right - 1, top}};
      const CPoint outside[] = {{left - 1, top}, {right, bottom - 1}, {left, top - 1},
                                {right - 1, bottom}};
      for (const CPoint p : inside)
        EXPECT_TRUE(pressed(p)) << "scale " << scale << ", tag " << control.tag << ", inside at "
                                << p.x << ", " << p.y;
      for (const CPoint p : outside)
        EXPECT_FALSE(pressed(p)) << "scale " << scale << ", tag " << control.tag
                                 << ", outside at " << p.x << ", " << p.y;
    }
  }
}

TEST_F(EditorScaleTest, AScaleChangeWhileOpenLeavesThePictureOfAFreshEditor) {
  ScaledEditor changing(1.0);
  changing.openAndDraw();
  for (const double scale : {2.0, 1.25, 3.0, 1.5}) {
    changing.editor().setScale(scale);
    changing.editor().idle();
    const Picture changed = pictureOf(changing.editor().getFrame()->getSurface());
    ScaledEditor fresh(scale);
    const Picture expected = fresh.openAndDraw();
    ASSERT_EQ(changed.width, scaled(460, scale));
    ASSERT_EQ(changed.height, scaled(346, scale));
    ASSERT_EQ(changed.width, expected.width);
    ASSERT_EQ(changed.height, expected.height);
    int64_t differing = 0;
    for (std::size_t i = 0; i < changed.pixels.size(); ++i)
      differing += (changed.pixels[i] & 0xffffffu) != (expected.pixels[i] & 0xffffffu);
    EXPECT_EQ(differing, 0) << "at scale " << scale;
  }
}

// The menu on the background, as a user picks from it; returns the menu.
CPopupMenu* openMenuAt(CFrame& frame, CPoint where) {
  frame.contextClick(where);
  const std::vector<CControl*>& views = frame.getViews();
  return views.empty() ? nullptr : dynamic_cast<CPopupMenu*>(views.back());
}

TEST_F(EditorScaleTest, TheMenuAsksTheHostAndKeepsTheSizeItRefusesButMakesTheDefault) {
  openEditor();
  idle();
  // Left of the filter section's sliders, on bare panel.
  CPopupMenu* menu = openMenuAt(frame(), {3, 180});
  ASSERT_NE(menu, nullptr);
  idle();
  const CRect entry = menu->entryRect(3);  // 200 %
  frame().mouseDown({entry.left + 2, entry.top + 2});
  frame().mouseUp({entry.left + 2, entry.top + 2});
  idle();
  // The host is asked for the window at 200 %; this one answers no request,
  // so the window stays as it is, the menu gone.
  const std::vector<HostCall> asked = host.calls(audioMasterSizeWindow);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].index, 920);
  EXPECT_EQ(editor().getRect(), (CRect{0, 0, 460, 346}));
  EXPECT_EQ(editor().getScale(), 1.0);
  EXPECT_EQ(dynamic_cast<CPopupMenu*>(frame().getViews().back()), nullptr);
  EXPECT_EQ(readScaleChoice(editorSettingsPath()), (ScaleChoice{false, 2.0}));
  // A new instance opens at the user's default.
  RecordingHost quiet;
  std::unique_ptr<AudioEffectX> another{createEffectInstance(&RecordingHost::callback)};
  another->getAeffect()->user = &quiet;
  EXPECT_EQ(editorObjectOf(*another)->getRect(), (CRect{0, 0, 920, 692}));
}

TEST_F(EditorScaleTest, APressOutsideTheMenuClosesItAndChangesNothing) {
  openEditor();
  idle();
  const Picture before = pictureOf(frame().getSurface());
  CPopupMenu* menu = openMenuAt(frame(), {3, 180});
  ASSERT_NE(menu, nullptr);
  idle();
  const CRect list = menu->getListRect();
  frame().mouseDown({list.right + 5, list.top});
  frame().mouseUp({list.right + 5, list.top});
  idle();
  const Picture after = pictureOf(frame().getSurface());
  EXPECT_EQ(after.pixels, before.pixels);
  EXPECT_FALSE(std::filesystem::exists(editorSettingsPath()));
}

}  // namespace
