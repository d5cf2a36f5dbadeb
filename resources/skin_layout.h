// Sizes of the skin's pictures and where the editor shows them. The editor
// places its views at fixed corners and takes their extent from the bitmap
// sizes, so the sizes here and the corners below decide what the window looks
// like; the background is painted to match exactly.
#pragma once

#include <cmath>

namespace skin {

struct Box {
  int left;
  int top;
  int right;
  int bottom;

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr int centreX() const { return (left + right) / 2; }
};

constexpr Box boxAt(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

constexpr int kWindowWidth = 460;
constexpr int kWindowHeight = 346;

// The editor is drawn at scales 1 to 3. A length of n pixels at scale 1 is
// round(n s) pixels at scale s; a box keeps its rounded corner and its rounded
// size, so that boxes of one size stay of one size (a picture made for one of
// them fits the others) and every view stands where its box was drawn.
constexpr double kSmallestScale = 1.0;
constexpr double kLargestScale = 3.0;

inline int scaled(int length, double scale) {
  return static_cast<int>(std::lround(length * scale));
}

inline Box scaledBox(const Box& box, double scale) {
  const int left = scaled(box.left, scale);
  const int top = scaled(box.top, scale);
  return {left, top, left + scaled(box.width(), scale), top + scaled(box.height(), scale)};
}

// Every handle but the attack slider's is a square of this size, and the
// sliders' bodies are as wide (vertical) or as tall (horizontal) as it, so the
// handle covers the body's width and runs its full length.
constexpr int kHandleSize = 16;
constexpr int kHorizontalSliderLength = 88;
constexpr int kVerticalSliderLength = 104;
constexpr int kAttackSliderLength = 82;
constexpr int kAttackSliderHeight = 12;
constexpr int kAttackHandleWidth = 10;

// One position of a switch; the label of a position is centred on its band.
constexpr int kSwitchBand = 12;
// The lamp column at the left edge of every switch picture.
constexpr int kSwitchLampColumn = 10;
constexpr int kFlipSwitchWidth = kSwitchLampColumn;
constexpr int kDynaQSwitchWidth = kSwitchLampColumn;
constexpr int kLfoSyncSwitchWidth = 46;
constexpr int kTrigSyncSwitchWidth = 46;
constexpr int kLfoSourceSwitchWidth = 42;

constexpr int kMeterWidth = 10;
constexpr int kMeterSegments = 14;
constexpr int kMeterSegmentPitch = 6;
constexpr int kMeterHeight = kMeterSegments * kMeterSegmentPitch;
constexpr int kClipLampWidth = 30;
constexpr int kClipLampHeight = 8;

constexpr int kPresetWidth = 43;
constexpr int kPresetHeight = 24;
constexpr int kButtonHeight = 14;
constexpr int kSmallButtonWidth = 28;
constexpr int kStartIsEndWidth = 54;
constexpr int kResetWidth = 30;
constexpr int kMidiButtonWidth = 48;
constexpr int kMidiButtonHeight = 20;
constexpr int kTempoWidth = 45;
constexpr int kTempoHeight = 19;

// Window rectangles of the views (one image of each picture).
constexpr Box kDecaySlider = boxAt(217, 156, kHorizontalSliderLength, kHandleSize);
constexpr Box kHoldSlider = boxAt(217, 20, kHorizontalSliderLength, kHandleSize);
constexpr Box kFilterQSlider = boxAt(7, 69, kHorizontalSliderLength, kHandleSize);
constexpr Box kLpHpSlider = boxAt(7, 100, kHorizontalSliderLength, kHandleSize);
constexpr Box kBpLevelSlider = boxAt(7, 132, kHorizontalSliderLength, kHandleSize);
constexpr Box kStartFreqSlider = boxAt(199, 38, kHandleSize, kVerticalSliderLength);
constexpr Box kEndFreqSlider = boxAt(335, 38, kHandleSize, kVerticalSliderLength);
constexpr Box kLfoAmountSlider = boxAt(13, 193, kHandleSize, kVerticalSliderLength);
constexpr Box kLfoDelaySlider = boxAt(44, 193, kHandleSize, kVerticalSliderLength);
constexpr Box kLfoFreqSlider = boxAt(75, 193, kHandleSize, kVerticalSliderLength);
constexpr Box kSelectivitySlider = boxAt(305, 193, kHandleSize, kVerticalSliderLength);
constexpr Box kThresholdSlider = boxAt(241, 193, kHandleSize, kVerticalSliderLength);
constexpr Box kDryWetSlider = boxAt(372, 193, kHandleSize, kVerticalSliderLength);
constexpr Box kFilterVolSlider = boxAt(341, 193, kHandleSize, kVerticalSliderLength);
constexpr Box kEnvSpeedSlider = boxAt(392, 38, kHandleSize, kVerticalSliderLength);
constexpr Box kEnvModSlider = boxAt(425, 38, kHandleSize, kVerticalSliderLength);
constexpr Box kAttackSlider = boxAt(222, 7, kAttackSliderLength, kAttackSliderHeight);

constexpr Box kLfoSyncSwitch = boxAt(143, 205, kLfoSyncSwitchWidth, 3 * kSwitchBand);
constexpr Box kEndFlipSwitch = boxAt(357, 56, kFlipSwitchWidth, 3 * kSwitchBand);
constexpr Box kStartFlipSwitch = boxAt(183, 56, kFlipSwitchWidth, 3 * kSwitchBand);
constexpr Box kTrigSyncSwitch = boxAt(190, 198, kTrigSyncSwitchWidth, 6 * kSwitchBand);
constexpr Box kLfoSourceSwitch = boxAt(99, 198, kLfoSourceSwitchWidth, 6 * kSwitchBand);
constexpr Box kDynaQSwitch = boxAt(131, 74, kDynaQSwitchWidth, 5 * kSwitchBand);

constexpr Box kThresholdMeter = boxAt(271, 203, kMeterWidth, kMeterHeight);
constexpr Box kSelectivityMeter = boxAt(288, 203, kMeterWidth, kMeterHeight);
constexpr Box kClipLamp = boxAt(346, 180, kClipLampWidth, kClipLampHeight);
constexpr Box kCurveView{227, 48, 328, 149};

constexpr Box kEnvModResetButton = boxAt(425, 159, kResetWidth, kButtonHeight);
constexpr Box presetButton(int k) { return boxAt(84 + 45 * k, 318, kPresetWidth, kPresetHeight); }
constexpr Box kStartIsEndButton = boxAt(160, 162, kStartIsEndWidth, kButtonHeight);
constexpr Box kClipButton = boxAt(347, 162, kSmallButtonWidth, kButtonHeight);
constexpr Box kLfoSyncFlipButton = boxAt(143, 259, kSmallButtonWidth, kButtonHeight);
constexpr Box kLfoRangeButton = boxAt(113, 180, kSmallButtonWidth, kButtonHeight);
constexpr Box kMidiTrigButton = boxAt(406, 237, kMidiButtonWidth, kMidiButtonHeight);
constexpr Box kMidiTrackButton = boxAt(406, 261, kMidiButtonWidth, kMidiButtonHeight);
constexpr Box kMidiVelocButton = boxAt(406, 284, kMidiButtonWidth, kMidiButtonHeight);
constexpr Box kTempoDisplay{141, 280, 186, 299};

static_assert(kTempoDisplay.width() == kTempoWidth && kTempoDisplay.height() == kTempoHeight);

}  // namespace skin
