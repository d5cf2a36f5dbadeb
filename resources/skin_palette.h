// The skin's colours: a dark blue-grey steel panel with amber as the one
// accent colour for titles, lamps and lit keys.
#pragma once

namespace skin {

// A colour with its parts as fractions from 0 to 1, the range cairo takes. It is a plain
// aggregate, so rgb() and any braced list must give red, green and blue in this order.
struct Colour {
  double red;
  double green;
  double blue;
};

// Divides by 255.0, not 255, so that the division isn't done in whole numbers: 166 gives about
// 0.651, not 0. Nothing is clamped, so the arguments must be 0 to 255.
constexpr Colour rgb(int red, int green, int blue) {
  return {red / 255.0, green / 255.0, blue / 255.0};
}

// Pixels of exactly this colour let the window show through a picture.
constexpr int kKeyRed = 0;
// The key stays in whole numbers because it must match exactly. No colour in the palette is (0,
// 255, 255), and a new one must not be either, or flat areas painted with it would turn into holes
// in a keyed picture.
constexpr int kKeyGreen = 255;
constexpr int kKeyBlue = 255;

namespace palette {

constexpr Colour kPanelTop = rgb(50, 55, 64);
constexpr Colour kPanelBottom = rgb(36, 40, 47);
constexpr Colour kGrooveDark = rgb(17, 19, 23);
constexpr Colour kGrooveLight = rgb(70, 76, 87);

constexpr Colour kLabel = rgb(200, 206, 214);
constexpr Colour kLabelDim = rgb(138, 146, 157);
constexpr Colour kAccent = rgb(255, 166, 56);
constexpr Colour kEngraveShadow = rgb(14, 15, 18);

constexpr Colour kTrack = rgb(9, 10, 12);
constexpr Colour kTrackHighlight = rgb(78, 84, 95);
constexpr Colour kTick = rgb(98, 106, 118);
constexpr Colour kTickStrong = rgb(160, 168, 180);

constexpr Colour kSlot = rgb(18, 20, 24);
constexpr Colour kSlotEdge = rgb(74, 80, 91);
constexpr Colour kLampOff = rgb(72, 52, 32);
constexpr Colour kLampOffCore = rgb(96, 72, 44);
constexpr Colour kLampOn = rgb(255, 150, 40);
constexpr Colour kLampCore = rgb(255, 238, 196);

constexpr Colour kKeyEdge = rgb(12, 13, 16);
constexpr Colour kKeyTop = rgb(82, 88, 99);
constexpr Colour kKeyBottom = rgb(54, 59, 68);
constexpr Colour kKeyShine = rgb(112, 119, 131);
constexpr Colour kKeyText = rgb(214, 219, 226);
// The lit face is bright amber, so its text colour below is dark; change the two together to keep
// the text readable.
constexpr Colour kKeyLitTop = rgb(255, 190, 96);
constexpr Colour kKeyLitBottom = rgb(232, 132, 32);
constexpr Colour kKeyLitShine = rgb(255, 222, 160);
constexpr Colour kKeyLitText = rgb(44, 24, 6);

constexpr Colour kCapEdge = rgb(16, 17, 20);
constexpr Colour kCapTop = rgb(226, 230, 236);
constexpr Colour kCapBottom = rgb(142, 149, 160);
constexpr Colour kCapShine = rgb(246, 248, 251);
constexpr Colour kCapShade = rgb(112, 118, 128);
constexpr Colour kCapDimple = rgb(96, 102, 112);
// Runs from dark to light, against the cap's light to dark, which makes the dimple look pressed
// in.
constexpr Colour kCapDimpleDark = rgb(107, 112, 122);
constexpr Colour kCapDimpleLight = rgb(219, 224, 232);

constexpr Colour kMeterGreen = rgb(88, 226, 118);
constexpr Colour kMeterGreenOff = rgb(28, 58, 36);
constexpr Colour kMeterAmber = rgb(255, 186, 58);
constexpr Colour kMeterAmberOff = rgb(66, 50, 22);
constexpr Colour kMeterRed = rgb(255, 70, 56);
constexpr Colour kMeterRedOff = rgb(70, 26, 24);
constexpr Colour kMeterShine = rgb(240, 255, 236);
constexpr Colour kClipShine = rgb(255, 200, 190);

constexpr Colour kDisplayTop = rgb(5, 8, 10);
constexpr Colour kDisplayBottom = rgb(18, 23, 28);
constexpr Colour kDisplayEdge = rgb(90, 97, 108);
constexpr Colour kCurveBlack = rgb(0, 0, 0);

}  // namespace palette
}  // namespace skin
