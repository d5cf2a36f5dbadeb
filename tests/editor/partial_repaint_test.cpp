// The frame redraws only what changed. Two identical effects process the same
// audio, get the same host changes and the same mouse gestures; one editor
// redraws as it does in use, the other is made to draw its whole picture anew
// at every idle. After every idle the two pictures must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "editor/sorvo_filter_edit.h"
#include "formats/vst2/entry.h"
#include "engine/editor_messages.h"
#include "params/parameter_ids.h"
#include "gui/cframe.h"
#include "resources/skin_layout.h"

namespace {

constexpr VstInt32 kBlock = 512;
constexpr float kSampleRate = 44100.0f;

VstTimeInfo hostTime{};

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  if (opcode == audioMasterVersion) return 2400;
  if (opcode == audioMasterGetTime) return reinterpret_cast<VstIntPtr>(&hostTime);
  return 0;
}

void setTempo(double tempo) {
  hostTime.sampleRate = kSampleRate;
  hostTime.tempo = tempo;
  hostTime.timeSigNumerator = 4;
  hostTime.timeSigDenominator = 4;
  hostTime.flags = kVstTransportPlaying | kVstTempoValid | kVstTimeSigValid;
}

// Drum-like hits on a quiet noise floor, now and then loud enough to clip,
// and stretches of digital silence that make the engine clear the display.
class DrumSignal {
 public:
  void fill(int64_t frame, std::vector<float>& left, std::vector<float>& right) {
    for (std::size_t i = 0; i < left.size(); ++i) {
      const int64_t at = frame + static_cast<int64_t>(i);
      const int64_t beat = at / 11025;
      const float sinceHit = static_cast<float>(at % 11025) / 11025.0f;
      noise = noise * 1664525u + 1013904223u;
      const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
      const float hit = std::max(0.0f, 1.0f - 3.0f * sinceHit);
      const float loudness = beat % 7 == 5 ? 6.0f : 0.8f;
      const bool silent = (beat / 12) % 3 == 2;
      left[i] = silent ? 0.0f : (0.02f + loudness * hit * hit) * white;
      right[i] = left[i] * 0.9f;
    }
  }

 private:
  uint32_t noise = 7;
};

// Two editors of two effects fed the same audio, at one scale.
class PartialRepaintRig {
 protected:
  explicit PartialRepaintRig(double editorScale) : scale(editorScale) {
    setTempo(120.0);
    for (AudioEffectX* effect : {&partial, &reference}) {
      effect->setSampleRate(kSampleRate);
      effect->setBlockSize(kBlock);
      effect->setProgram(7);
      effect->resume();
      editorOf(*effect).setScale(scale);
      editorOf(*effect).open(nullptr);
    }
  }
  ~PartialRepaintRig() {
    editorOf(partial).close();
    editorOf(reference).close();
  }

  static SorvoFilterEdit& editorOf(AudioEffectX& effect) { return *editorObjectOf(effect); }
  CFrame& frameOf(AudioEffectX& effect) { return *editorOf(effect).getFrame(); }

  void process(int64_t frame) {
    signal.fill(frame, left, right);
    for (AudioEffectX* effect : {&partial, &reference}) {
      std::vector<float> l = left, r = right;
      float* channels[2] = {l.data(), r.data()};
      effect->processReplacing(channels, channels, kBlock);
    }
  }

  // Idles both; the reference draws everything. False (with a message) when
  // the pictures differ.
  ::testing::AssertionResult idleAndCompare() {
    CFrame& whole = frameOf(reference);
    whole.invalidRect({0, 0, 10000, 10000});
    editorOf(partial).idle();
    editorOf(reference).idle();
    ++idles;
    cairo_surface_t* a = frameOf(partial).getSurface();
    cairo_surface_t* b = whole.getSurface();
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    for (int y = 0; y < height; ++y) {
      const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * stride);
      const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * stride);
      for (int x = 0; x < width; ++x)
        if ((rowA[x] & 0xffffffu) != (rowB[x] & 0xffffffu))
          return ::testing::AssertionFailure()
                 << "idle " << idles << ": pixel (" << x << ", " << y << ") is " << std::hex
                 << rowA[x] << ", drawn anew " << rowB[x];
    }
    return ::testing::AssertionSuccess();
  }

  // The same gesture in both frames, in coordinates at scale 1.
  void drag(CPoint from, CPoint to) {
    const auto scaled = [this](CPoint p) {
      return CPoint{static_cast<int32_t>(std::lround(p.x * scale)),
                    static_cast<int32_t>(std::lround(p.y * scale))};
    };
    from = scaled(from);
    to = scaled(to);
    for (AudioEffectX* effect : {&partial, &reference}) {
      CFrame& frame = frameOf(*effect);
      frame.mouseDown(from);
      frame.mouseMoved({(from.x + to.x) / 2, (from.y + to.y) / 2});
      frame.mouseMoved(to);
      frame.mouseUp(to);
    }
  }

  void click(const skin::Box& box) {
    const CPoint centre{box.centreX(), (box.top + box.bottom) / 2};
    drag(centre, centre);
  }

  void setParameter(VstInt32 index, float value) {
    partial.setParameter(index, value);
    reference.setParameter(index, value);
  }

  // Renders with an idle (or two) per block and gestures, automation and
  // presets along the way, and compares the two pictures after every idle.
  void renderComparingEveryIdle();

  double scale;
  std::unique_ptr<AudioEffectX> madePartial{createEffectInstance(&hostCallback)};
  std::unique_ptr<AudioEffectX> madeReference{createEffectInstance(&hostCallback)};
  AudioEffectX& partial = *madePartial;
  AudioEffectX& reference = *madeReference;
  DrumSignal signal;
  std::vector<float> left = std::vector<float>(kBlock);
  std::vector<float> right = std::vector<float>(kBlock);
  int idles = 0;
};

class PartialRepaintTest : public PartialRepaintRig, public ::testing::Test {
 protected:
  PartialRepaintTest() : PartialRepaintRig(1.0) {}
};

void PartialRepaintRig::renderComparingEveryIdle() {
  ASSERT_TRUE(idleAndCompare());
  const uint64_t openingPixels = frameOf(partial).getPaintCounts().pixelsDrawn;
  // About twelve seconds of audio with an idle per block and a second one now
  // and then, so that some idles see several blocks' messages and some none.
  for (int block = 0; block < 1000; ++block) {
    process(int64_t{block} * kBlock);
    switch (block) {
      case 150:
        setTempo(97.5);
        break;
      case 220:  // host automation, reflected on the GUI thread
        setParameter(kStartFreq, 0.3f);
        setParameter(kDecay, 0.8f);
        setParameter(kEndFlip, 0.5f);
        break;
      case 300:  // a slider dragged, a switch and a button clicked
        drag({skin::kDryWetSlider.centreX(), skin::kDryWetSlider.bottom - 10},
             {skin::kDryWetSlider.centreX(), skin::kDryWetSlider.top + 10});
        drag({skin::kTrigSyncSwitch.centreX(), skin::kTrigSyncSwitch.top + 2},
             {skin::kTrigSyncSwitch.centreX(), skin::kTrigSyncSwitch.top + 40});
        click(skin::kClipButton);
        break;
      case 420:
        editorOf(partial).setParameter(kPreset1 + 3, 1.0f);
        editorOf(reference).setParameter(kPreset1 + 3, 1.0f);
        break;
      case 600:
        setParameter(kStartIsEnd, 1.0f);
        setTempo(140.0);
        break;
      case 700:
        drag({skin::kEnvModSlider.centreX(), skin::kEnvModSlider.top + 20},
             {skin::kEnvModSlider.centreX(), skin::kEnvModSlider.bottom - 20});
        click(skin::kEnvModResetButton);
        break;
      default:
        break;
    }
    ASSERT_TRUE(idleAndCompare());
    if (block % 5 == 0) {
      ASSERT_TRUE(idleAndCompare());
    }
  }
  // The redraws touched far fewer pixels than drawing everything would have.
  const uint64_t drawn = frameOf(partial).getPaintCounts().pixelsDrawn - openingPixels;
  EXPECT_LT(drawn, frameOf(reference).getPaintCounts().pixelsDrawn / 20);
}

TEST_F(PartialRepaintTest, PictureEqualsAFullRepaintAfterEveryIdleOfARender) {
  renderComparingEveryIdle();
}

// The same at the larger scales, where lines are wider and the views' boxes
// and what changes in them are scaled.
class ScaledPartialRepaintTest : public PartialRepaintRig,
                                 public ::testing::TestWithParam<double> {
 protected:
  ScaledPartialRepaintTest() : PartialRepaintRig(GetParam()) {}
};

TEST_P(ScaledPartialRepaintTest, PictureEqualsAFullRepaintAfterEveryIdleOfARender) {
  renderComparingEveryIdle();
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPartialRepaintTest, ::testing::Values(1.25, 2.0, 3.0));

TEST_F(PartialRepaintTest, SilenceDrawsNothingOnceMetersAndTracesHaveSettled) {
  for (int block = 0; block < 60; ++block) {
    process(int64_t{block} * kBlock);
    ASSERT_TRUE(idleAndCompare());
  }
  std::fill(left.begin(), left.end(), 0.0f);
  std::fill(right.begin(), right.end(), 0.0f);
  const auto silentBlock = [&] {
    for (AudioEffectX* effect : {&partial, &reference}) {
      std::vector<float> l = left, r = right;
      float* channels[2] = {l.data(), r.data()};
      effect->processReplacing(channels, channels, kBlock);
    }
  };
  // Two seconds for the detector to hear silence, the display to clear and
  // the meters to fall.
  for (int block = 0; block < 172; ++block) {
    silentBlock();
    ASSERT_TRUE(idleAndCompare());
  }
  const CFrame::PaintCounts before = frameOf(partial).getPaintCounts();
  for (int block = 0; block < 86; ++block) {
    silentBlock();
    ASSERT_TRUE(idleAndCompare());
  }
  EXPECT_EQ(frameOf(partial).getPaintCounts().pixelsDrawn, before.pixelsDrawn);
  EXPECT_EQ(frameOf(partial).getPaintCounts().redraws, before.redraws);
}

}  // namespace
