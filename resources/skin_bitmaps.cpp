/*
 * Paints the skin's pictures at one scale and lists them by resource number. renderSkin paints the
 * background first, because it is the ground for the rest: slider bodies are cut from it, while
 * keys, switches, meters, lamps and the tempo window are painted on transparent surfaces and laid
 * over their part of it. The handles alone start from an empty image. Builder carries the
 * background, the scale and the output list through these calls and appends the results in call
 * order.
 */
#include "resources/skin_bitmaps.h"

#include <cstdlib>
#include <functional>
#include <string_view>

#include "resources/skin_background.h"
#include "resources/skin_parts.h"

namespace skin {

namespace {

using Painter = std::function<void(cairo_t*, int image)>;

// `images` pictures for `place`, each painted over the part of the background
// it will stand on. The painter draws in the place's own pixels at scale 1.
Image paintOver(const Image& background, const Box& place, double scale, int images, bool keyed,
                const Painter& paint) {
  std::vector<Image> pictures;
  // Rounded once, so that the crop and the painted surfaces have the same size, as composite
  // requires. At scale 1.5 a 43 x 24 preset key becomes 65 x 36 pixels.
  const Box area = scaledBox(place, scale);
  const Image under = crop(background, area);
  for (int image = 0; image < images; ++image) {
    Surface surface = makeSurface(area.width(), area.height());
    Context context = makeContext(surface);
    cairo_scale(context.get(), scale, scale);
    paint(context.get(), image);
    pictures.push_back(composite(under, surface.get(), keyed));
  }
  // Image n starts n picture heights down: in a six-way switch, 72 pixels high at scale 1,
  // position 2 starts at row 144.
  return stack(pictures);
}

struct Builder {
  const Image& background;
  double scale;
  std::vector<SkinBitmap>& out;

  void add(int32_t id, const Box& place, int images, const Painter& paint) {
    out.push_back({id, paintOver(background, place, scale, images, isKeyed(id), paint)});
  }
  void addCut(int32_t id, const Box& place) {
    out.push_back({id, crop(background, scaledBox(place, scale))});
  }
  void addKey(int32_t id, const Box& place, std::vector<std::string_view> lines, KeyKind kind) {
    // Image 0 is the unlit key, image 1 the lit one. The lines are only views, so their text must
    // outlive this call; the callers pass literals and kPresetNames.
    add(id, place, 2, [=](cairo_t* cr, int image) {
      drawKey(cr, place.width(), place.height(), lines, kind, image == 1);
    });
  }
  void addSwitch(int32_t id, const Box& place, int positions) {
    add(id, place, positions,
        [=](cairo_t* cr, int image) { drawSwitchColumn(cr, positions, image); });
  }
  // A handle moves, so it stands on no fixed part of the panel; it is opaque
  // but for its cut corners.
  // Scaled to fill its own rounded size exactly, like the body it runs on.
  void addHandle(int32_t id, int width, int height) {
    const int scaledWidth = scaled(width, scale);
    const int scaledHeight = scaled(height, scale);
    Surface surface = makeSurface(scaledWidth, scaledHeight);
    Context context = makeContext(surface);
    // The factors come from the rounded size, not from `scale`. At scale 1.25 a width of 10 gives
    // 13 pixels and a factor of 1.3; a factor of 1.25 would fill only 12.5 of them and leave a
    // half-covered column.
    cairo_scale(context.get(), static_cast<double>(scaledWidth) / width,
                static_cast<double>(scaledHeight) / height);
    drawHandle(context.get(), width, height);
    // The fixed `true` must agree with isKeyed, which holds for the handle numbers 145 and 166 to
    // 170.
    out.push_back({id, composite(Image(scaledWidth, scaledHeight), surface.get(), true)});
  }
  void addMeter(int32_t litId, int32_t unlitId, const Box& place) {
    // The context's origin is already the meter's corner, so `place` itself would shift the
    // drawing by its window position.
    const Box local = boxAt(0, 0, place.width(), place.height());
    add(litId, place, 1, [=](cairo_t* cr, int) { drawMeter(cr, local, true); });
    add(unlitId, place, 1, [=](cairo_t* cr, int) { drawMeter(cr, local, false); });
  }
};

constexpr std::string_view kPresetNames[8][2] = {
    {"Banjo", "Pluck"},  {"Brassy", "Attack"}, {"Attack", "Decay"}, {"Delayed", "LFO"},
    {"Brenn", "Filter"}, {"Step", "Filter"},   {"Lighten", "Up"},   {"Trance", "Groove"},
};

}  // namespace

bool isKeyed(int32_t id) {
  return (id >= 129 && id <= 136) || (id >= 138 && id <= 145) || (id >= 166 && id <= 170) ||
         id == 173;
}

const Image& bitmapOf(const std::vector<SkinBitmap>& bitmaps, int32_t id) {
  for (const SkinBitmap& bitmap : bitmaps)
    if (bitmap.id == id) return bitmap.image;
  // A missing number ends the program, as there is no picture to refer to.
  std::abort();
}

std::vector<SkinBitmap> renderSkin(double scale) {
  std::vector<SkinBitmap> bitmaps;
  const Image background = paintBackground(scale);
  // The list gets a copy. Builder refers to the local image, because a reference into the list
  // would dangle once a later push_back moved the elements.
  bitmaps.push_back({128, background});
  Builder b{background, scale, bitmaps};

  for (int k = 0; k < 8; ++k)
    b.addKey(129 + k, presetButton(k), {kPresetNames[k][0], kPresetNames[k][1]}, KeyKind::kPush);
  // Nothing sorts the list, so the calls have to stay in ascending order of number.
  b.addKey(137, kEnvModResetButton, {"Reset"}, KeyKind::kPush);
  b.addKey(138, kStartIsEndButton, {"Start=End"}, KeyKind::kToggle);
  b.addSwitch(139, kLfoSyncSwitch, 3);
  b.addSwitch(140, kStartFlipSwitch, 3);
  b.addSwitch(141, kTrigSyncSwitch, 6);
  b.addSwitch(142, kLfoSourceSwitch, 6);
  b.addKey(143, kLfoSyncFlipButton, {"Flip"}, KeyKind::kToggle);
  b.addKey(144, kClipButton, {"Clip"}, KeyKind::kToggle);
  b.addHandle(145, kAttackHandleWidth, kAttackSliderHeight);
  b.add(146, kTempoDisplay, 1, [](cairo_t* cr, int) {
    drawTempoWindow(cr, kTempoDisplay.width(), kTempoDisplay.height());
  });
  b.addCut(147, kFilterQSlider);
  b.addCut(148, kLpHpSlider);
  b.addCut(149, kBpLevelSlider);
  b.addCut(150, kHoldSlider);
  b.addCut(151, kDecaySlider);
  b.addCut(152, kStartFreqSlider);
  b.addCut(153, kEndFreqSlider);
  b.addCut(154, kLfoAmountSlider);
  b.addCut(155, kLfoDelaySlider);
  b.addCut(156, kLfoFreqSlider);
  b.addCut(157, kThresholdSlider);
  b.addCut(158, kSelectivitySlider);
  b.addCut(159, kAttackSlider);
  b.addCut(160, kDryWetSlider);
  b.addCut(161, kFilterVolSlider);
  b.addMeter(162, 163, kThresholdMeter);
  b.addMeter(164, 165, kSelectivityMeter);
  for (int32_t id = 166; id <= 170; ++id) b.addHandle(id, kHandleSize, kHandleSize);
  b.addKey(171, kMidiTrackButton, {"Track"}, KeyKind::kToggle);
  b.addKey(172, kMidiTrigButton, {"Trigger"}, KeyKind::kToggle);
  b.addSwitch(173, kDynaQSwitch, 5);
  const Box lamp = boxAt(0, 0, kClipLamp.width(), kClipLamp.height());
  b.add(174, kClipLamp, 1, [=](cairo_t* cr, int) { drawClipLamp(cr, lamp, true); });
  b.add(175, kClipLamp, 1, [=](cairo_t* cr, int) { drawClipLamp(cr, lamp, false); });
  b.addKey(177, kMidiVelocButton, {"Velocity"}, KeyKind::kToggle);
  b.addKey(178, kLfoRangeButton, {"Slow"}, KeyKind::kToggle);
  return bitmaps;
}

}  // namespace skin
