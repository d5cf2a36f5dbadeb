/*
 * Builds a still picture of the editor window by copying the skin's bitmaps onto the background at
 * their layout places. Scene holds the growing window: its slider methods work out where a handle
 * goes and hand the copying to show(). Later pictures cover earlier ones, so bodies go before
 * handles and dark meters before lit ones. The tempo text and the curves have no bitmap and are
 * drawn with cairo at the end, on top of the rest.
 */
#include "resources/skin_preview.h"

#include <cmath>

#include "resources/skin_layout.h"
#include "resources/skin_paint.h"

namespace skin {

namespace {

// The curve view's own colours.
constexpr Colour kCurrentTrace = rgb(0, 255, 0);
constexpr Colour kEnvelopeCurve = rgb(255, 51, 51);

// Keeps a reference to the bitmaps, which must outlive it, and an image of its own that starts as
// bitmap 128, the background. Drawing changes that image and leaves the bitmaps as they were.
class Scene {
 public:
  explicit Scene(const std::vector<SkinBitmap>& all) : bitmaps(all), window(bitmapOf(all, 128)) {}

  // Image `image` of `count` stacked in bitmap `id`, at (x, y), honouring the
  // transparent colour where the editor does.
  void show(int32_t id, int x, int y, int image = 0, int count = 1, int firstRow = 0) {
    // Images are stacked downwards, so in a bitmap of 90 rows with a count of 3, image 1 is rows
    // 30 to 59. `firstRow` skips rows in the source and on the window alike, so what remains keeps
    // its place. Nothing is clipped here: the picture must fit inside the window at (x, y).
    const Image& picture = bitmapOf(bitmaps, id);
    const int height = picture.height / count;
    for (int row = firstRow; row < height; ++row)
      for (int column = 0; column < picture.width; ++column) {
        const int sourceRow = image * height + row;
        // The key colour counts only in bitmaps listed as keyed; in others such a pixel is copied
        // like the rest.
        if (isKeyed(id) && picture.isKey(column, sourceRow)) continue;
        const uint8_t* from = picture.pixel(column, sourceRow);
        uint8_t* to = window.pixel(x + column, y + row);
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
  }

  // The value runs from 0 at the bottom to 1 at the top, hence 1 - value: with a travel of 100,
  // 0.8 puts the handle 20 rows below the top of the body. A bodyId of 0 shows no body and leaves
  // the background's own track in view.
  void vertical(const Box& body, int32_t bodyId, int32_t handle, double value) {
    if (bodyId != 0) show(bodyId, body.left, body.top);
    const int travel = body.height() - kHandleSize;
    show(handle, body.left, body.top + static_cast<int>(std::lround((1.0 - value) * travel)));
  }

  // The value grows to the right here, so it isn't inverted: with a travel of 100, 0.35 puts the
  // handle 35 columns from the left. The body must come first or it would cover the handle.
  void horizontal(const Box& body, int32_t bodyId, int32_t handle, double value) {
    show(bodyId, body.left, body.top);
    const int travel = body.width() - kHandleSize;
    show(handle, body.left + static_cast<int>(std::lround(value * travel)), body.top);
  }

  // A reference, so that drawLiveViews can replace the image in place.
  Image& picture() { return window; }

 private:
  const std::vector<SkinBitmap>& bitmaps;
  Image window;
};

// What the tempo display and the curve view draw by themselves.
void drawLiveViews(Image& window) {
  Surface surface = toSurface(window);
  Context context = makeContext(surface);
  cairo_t* cr = context.get();
  const TextStyle tempo{12.0};
  const double width = textWidth("120.0", tempo);
  // Rounded down to a whole pixel, so that the text doesn't start between two columns.
  const double x = kTempoDisplay.left + std::floor((kTempoDisplay.width() - width) / 2.0);
  const double baseline = centredBaseline(kTempoDisplay.top, kTempoDisplay.height(), tempo);
  // The black copy, one pixel right and down, goes first so that the white text lies over its own
  // shadow.
  setColour(cr, palette::kCurveBlack);
  drawText(cr, "120.0", x + 1, baseline + 1, tempo);
  setColour(cr, rgb(255, 255, 255));
  drawText(cr, "120.0", x, baseline, tempo);

  const Box& v = kCurveView;
  fillBox(cr, {v.left, v.top - 1, v.right + 1, v.bottom}, palette::kCurveBlack);
  cairo_set_line_width(cr, 1.0);
  setColour(cr, kCurrentTrace);
  // A one-pixel line is centred on its path; the half-pixel offset makes level stretches fill one
  // row instead of smearing over two.
  cairo_move_to(cr, v.left + 0.5, v.bottom - 79.5);
  // An exponential fall with a time constant of 25 columns, levelling out 8.5 pixels above the
  // bottom. At i = 25 the term is 80 / e, about 29.4, so the trace is about 37.9 above the bottom.
  for (int i = 1; i < 70; ++i)
    cairo_line_to(cr, v.left + i + 0.5, v.bottom - 80.0 * std::exp(-i / 25.0) - 8.5);
  cairo_stroke(cr);
  setColour(cr, kEnvelopeCurve);
  // Stroking emptied the path, so the envelope starts afresh and lies over the trace: level for 20
  // columns, down 70 rows over the next 40, then level to the right edge.
  cairo_move_to(cr, v.left + 0.5, v.bottom - 79.5);
  cairo_line_to(cr, v.left + 20.5, v.bottom - 79.5);
  cairo_line_to(cr, v.left + 60.5, v.bottom - 9.5);
  cairo_line_to(cr, v.right + 0.5, v.bottom - 9.5);
  cairo_stroke(cr);
  // Assigning through the reference puts the finished drawing back into the scene.
  window = toImage(surface.get());
}

}  // namespace

Image renderPreview(const std::vector<SkinBitmap>& bitmaps) {
  Scene scene(bitmaps);
  scene.horizontal(kDecaySlider, 151, 166, 0.6);
  scene.horizontal(kHoldSlider, 150, 166, 0.2);
  scene.horizontal(kFilterQSlider, 147, 170, 0.7);
  scene.horizontal(kLpHpSlider, 148, 170, 0.0);
  scene.horizontal(kBpLevelSlider, 149, 170, 0.35);
  scene.vertical(kStartFreqSlider, 152, 166, 0.8);
  scene.vertical(kEndFreqSlider, 153, 166, 0.1);
  scene.vertical(kLfoAmountSlider, 154, 167, 0.5);
  scene.vertical(kLfoDelaySlider, 155, 167, 0.0);
  scene.vertical(kLfoFreqSlider, 156, 167, 0.3);
  scene.vertical(kSelectivitySlider, 158, 169, 0.4);
  scene.vertical(kThresholdSlider, 157, 168, 0.25);
  scene.vertical(kDryWetSlider, 160, 170, 1.0);
  scene.vertical(kFilterVolSlider, 161, 170, 0.48);
  // These two have no body bitmap, so 0 is passed and only the handle is drawn over the
  // background.
  scene.vertical(kEnvSpeedSlider, 0, 167, 0.5);
  scene.vertical(kEnvModSlider, 0, 167, 0.5);
  scene.show(145, kAttackSlider.left + 14, kAttackSlider.top);

  scene.show(139, kLfoSyncSwitch.left, kLfoSyncSwitch.top, 1, 3);
  scene.show(140, kEndFlipSwitch.left, kEndFlipSwitch.top, 2, 3);
  scene.show(140, kStartFlipSwitch.left, kStartFlipSwitch.top, 1, 3);
  scene.show(141, kTrigSyncSwitch.left, kTrigSyncSwitch.top, 0, 6);
  scene.show(142, kLfoSourceSwitch.left, kLfoSourceSwitch.top, 3, 6);
  scene.show(173, kDynaQSwitch.left, kDynaQSwitch.top, 2, 5);

  // Meters lit from the bottom, as far as 10 and 6 of their 14 segments.
  scene.show(163, kThresholdMeter.left, kThresholdMeter.top);
  // The lit picture starts 4 segments down for 10 lit ones, and 8 down for 6 in the next meter.
  // The dark picture shown before it stays visible above that row.
  scene.show(162, kThresholdMeter.left, kThresholdMeter.top, 0, 1,
             (kMeterSegments - 10) * kMeterSegmentPitch);
  scene.show(165, kSelectivityMeter.left, kSelectivityMeter.top);
  scene.show(164, kSelectivityMeter.left, kSelectivityMeter.top, 0, 1,
             (kMeterSegments - 6) * kMeterSegmentPitch);
  scene.show(174, kClipLamp.left, kClipLamp.top);

  scene.show(137, kEnvModResetButton.left, kEnvModResetButton.top, 0, 2);
  // The eight preset buttons use bitmaps 129 to 136 in order; the third one shows its second
  // image.
  for (int k = 0; k < 8; ++k)
    scene.show(129 + k, presetButton(k).left, presetButton(k).top, k == 2 ? 1 : 0, 2);
  scene.show(138, kStartIsEndButton.left, kStartIsEndButton.top, 1, 2);
  scene.show(144, kClipButton.left, kClipButton.top, 1, 2);
  scene.show(143, kLfoSyncFlipButton.left, kLfoSyncFlipButton.top, 0, 2);
  scene.show(178, kLfoRangeButton.left, kLfoRangeButton.top, 0, 2);
  scene.show(172, kMidiTrigButton.left, kMidiTrigButton.top, 1, 2);
  scene.show(171, kMidiTrackButton.left, kMidiTrackButton.top, 0, 2);
  scene.show(177, kMidiVelocButton.left, kMidiVelocButton.top, 1, 2);
  scene.show(146, kTempoDisplay.left, kTempoDisplay.top);
  // Must follow the tempo window's bitmap, which would otherwise cover the text.
  drawLiveViews(scene.picture());
  return scene.picture();
}

}  // namespace skin
