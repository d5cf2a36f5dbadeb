/*
 * Paints the still part of the editor window: the metal panel, the grooves between sections, the
 * captions and the tracks under the controls. paintBackground fills a surface with a gradient,
 * brushes grain into its pixels, lets one painter per section draw on top and turns the result
 * into an Image. The painters use unscaled panel units and rely on the cairo scale set beforehand,
 * while the brushing works on device pixels and takes the scale as an argument. Captions placed
 * from a control's box or a groove coordinate follow it when it moves.
 */
#include "resources/skin_background.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/skin_paint.h"
#include "resources/skin_parts.h"

namespace skin {

namespace {

// xorshift32: the same streaks on every machine.
class Noise {
 public:
  // Returns a value above -0.5 and at most 0.5. The state is never zero, so the quotient lies
  // above 0 and reaches 1 at the largest 32-bit state, which gives 1.0 - 0.5 = 0.5.
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 4294967295.0 - 0.5;
  }

 private:
  // Must not be zero: the shifts and XORs would then yield zero for ever. Because the seed is
  // fixed, a new Noise repeats the same sequence.
  uint32_t state = 0x2545f491u;
};

// Rounds to the nearest byte after limiting the range, since converting an out-of-range double to
// an integer is undefined. 100.6 becomes 101.1 and is cut to 101; 254.7 becomes 255.2 and is cut
// to 255.
uint8_t clampByte(double v) {
  return static_cast<uint8_t>(v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v + 0.5);
}

// Brushed metal: long horizontal streaks of slightly lighter and darker grain,
// as long on the panel at every scale.
void brush(cairo_surface_t* surface, double scale) {
  // Finishes cairo's pending drawing before the pixels are touched directly; the mark_dirty call
  // at the end tells cairo that they changed behind its back.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  Noise noise;
  std::vector<double> grain(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    double level = 0.0;
    // A running average: the level moves a small part of the way towards fresh noise at each
    // pixel, which draws the grain out into streaks. The part is 0.08 at scale 1 and 0.04 at scale
    // 2, so a streak spans twice the pixels there and the same length on the panel. The scale must
    // be positive.
    for (double& g : grain) g = level += (noise.next() - level) * (0.08 / scale);
    // One offset for the whole row, up to 1.25 either way. The row's grain is drawn from the
    // generator before this and the pixel noise after it; changing that order changes the picture.
    const double row = noise.next() * 2.5;
    // The stride counts bytes and may exceed width * 4, so the row is found from the byte pointer
    // before the cast to pixels.
    auto* pixels = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      // The three parts reach at most 1.25 + 11 + 0.75 = 13 levels either way, the long streaks
      // having the largest share.
      const double shift = row + grain[static_cast<std::size_t>(x)] * 22.0 + noise.next() * 1.5;
      const uint32_t p = pixels[x];
      const uint8_t r = clampByte(((p >> 16) & 0xffu) + shift);
      const uint8_t g = clampByte(((p >> 8) & 0xffu) + shift);
      // Blue shifts a tenth more than red and green, so lighter grain turns slightly cooler and
      // darker grain slightly warmer.
      const uint8_t b = clampByte((p & 0xffu) + shift * 1.1);
      // The top byte is set to full alpha, so whatever the surface held there, the panel comes out
      // opaque.
      pixels[x] = 0xff000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Section borders cut into the panel: a dark line with a lit line below or to
// its right.
void horizontalGroove(cairo_t* cr, int left, int right, int y) {
  horizontalLine(cr, left, right, y, palette::kGrooveDark);
  // Begins one unit in as well as one unit down, so the lit line sits diagonally offset from the
  // dark one and leaves the groove's start dark.
  horizontalLine(cr, left + 1, right, y + 1, palette::kGrooveLight);
}

void verticalGroove(cairo_t* cr, int x, int top, int bottom) {
  verticalLine(cr, x, top, bottom, palette::kGrooveDark);
  verticalLine(cr, x + 1, top + 1, bottom, palette::kGrooveLight);
}

// Groove positions in panel units. paintGrooves draws from them and several section titles are
// offset from them, so changing one moves the groove and the titles together.
constexpr int kHeaderBottom = 40;
constexpr int kFilterBottom = 155;
constexpr int kSweepLeft = 148;
constexpr int kSweepBottom = 180;
constexpr int kLfoRight = 187;
constexpr int kOutputLeft = 339;
constexpr int kFollowerLeft = 390;
constexpr int kMidiLeft = 397;
constexpr int kPresetsTop = 314;

void paintGrooves(cairo_t* cr) {
  horizontalGroove(cr, 0, kSweepLeft, kHeaderBottom);
  horizontalGroove(cr, 0, kSweepLeft, kFilterBottom);
  verticalGroove(cr, kSweepLeft, 0, kSweepBottom);
  horizontalGroove(cr, kSweepLeft, kOutputLeft, kSweepBottom);
  verticalGroove(cr, kLfoRight, kSweepBottom, kPresetsTop);
  verticalGroove(cr, kOutputLeft, kFilterBottom, kPresetsTop);
  horizontalGroove(cr, kOutputLeft, kFollowerLeft, kFilterBottom);
  verticalGroove(cr, kFollowerLeft, 0, kSweepBottom);
  horizontalGroove(cr, kFollowerLeft, kWindowWidth, kSweepBottom);
  verticalGroove(cr, kMidiLeft, kSweepBottom, kPresetsTop);
  horizontalGroove(cr, 0, kWindowWidth, kPresetsTop);
  // The window's edge: lit at the top and left, dark at the bottom and right.
  horizontalLine(cr, 0, kWindowWidth, 0, palette::kGrooveLight);
  verticalLine(cr, 0, 0, kWindowHeight, palette::kGrooveLight);
  // The dark edges come after the lit ones and so lie over them where they meet. The -1 puts the
  // line on the last row inside the window.
  horizontalLine(cr, 0, kWindowWidth, kWindowHeight - 1, palette::kGrooveDark);
  verticalLine(cr, kWindowWidth - 1, 0, kWindowHeight, palette::kGrooveDark);
}

const TextStyle kTitle{10.0, true, 1.0};
const TextStyle kLabelText{};

void title(cairo_t* cr, std::string_view text, int x, int baseline, Align align = Align::kLeft,
           const TextStyle& style = kTitle) {
  drawEngraved(cr, text, x, baseline, align, palette::kAccent, style);
}

void label(cairo_t* cr, std::string_view text, int x, int baseline, Align align) {
  drawLabel(cr, text, x, baseline, align, palette::kLabel, kLabelText);
}

// The name under a vertical slider, centred on it.
void nameUnder(cairo_t* cr, const Box& slider, std::string_view text) {
  label(cr, text, slider.centreX(), slider.bottom + 10, Align::kCentre);
}

// The name right of a horizontal slider, at the height of its groove.
void nameRightOf(cairo_t* cr, const Box& slider, int x, std::string_view text) {
  label(cr, text, x, static_cast<int>(centredBaseline(slider.top, slider.height())), Align::kLeft);
}

// One label per band of a switch, left of it (right-aligned) or right of its
// lamp column.
void bandLabels(cairo_t* cr, const Box& switchBox, const std::vector<std::string_view>& names,
                bool leftOfSwitch) {
  // Name i belongs to the i-th band from the top, so the list must follow the order of the
  // switch's positions: the third name sits 2 * kSwitchBand below the first.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int top = switchBox.top + static_cast<int>(i) * kSwitchBand;
    const int baseline = static_cast<int>(centredBaseline(top, kSwitchBand));
    if (leftOfSwitch)
      label(cr, names[i], switchBox.left - 2, baseline, Align::kRight);
    else
      label(cr, names[i], switchBox.left + kSwitchLampColumn + 2, baseline, Align::kLeft);
  }
}

void paintHeader(cairo_t* cr) {
  const TextStyle logo{20.0, false, 0.0};
  // The shadow goes down first, one unit right of and below the accent text that then covers most
  // of it.
  setColour(cr, palette::kEngraveShadow);
  drawText(cr, "DROVANELLE", 9, 25, logo);
  setColour(cr, palette::kAccent);
  drawText(cr, "DROVANELLE", 8, 24, logo);
  drawLabel(cr, "stereo swept filter", 8, 35, Align::kLeft, palette::kLabelDim);
}

void paintFilter(cairo_t* cr) {
  title(cr, "FILTER", 7, kHeaderBottom + 11);
  label(cr, "Resonance", kFilterQSlider.left, kFilterQSlider.top - 4, Align::kLeft);
  label(cr, "LP", kLpHpSlider.left, kLpHpSlider.top - 3, Align::kLeft);
  label(cr, "HP", kLpHpSlider.right, kLpHpSlider.top - 3, Align::kRight);
  label(cr, "BP Level", kBpLevelSlider.left, kBpLevelSlider.top - 3, Align::kLeft);
  drawHorizontalTrack(cr, kFilterQSlider);
  drawHorizontalTrack(cr, kLpHpSlider);
  drawHorizontalTrack(cr, kBpLevelSlider);

  label(cr, "Dyna-Q", kDynaQSwitch.right, kDynaQSwitch.top - 4, Align::kRight);
  bandLabels(cr, kDynaQSwitch, {"Off", "Hold", "Decay", "Freq", "Inv"}, true);
}

void paintCurveFrame(cairo_t* cr) {
  // The view paints its own black square one pixel above and right of its
  // rectangle; the bezel frames that.
  const Box view{kCurveView.left, kCurveView.top - 1, kCurveView.right + 1, kCurveView.bottom};
  const Box bezel{view.left - 3, view.top - 3, view.right + 3, view.bottom + 3};
  fillBox(cr, bezel, palette::kGrooveLight);
  // Three fills, each over the last, make the bezel. The dark one stops one unit short at the
  // right and bottom, leaving a lit line there; the black one is inset by one on all sides,
  // leaving a dark line at the top and left. The order matters, as a later fill hides what lies
  // beneath.
  fillBox(cr, {bezel.left, bezel.top, bezel.right - 1, bezel.bottom - 1}, palette::kGrooveDark);
  fillBox(cr, {bezel.left + 1, bezel.top + 1, bezel.right - 1, bezel.bottom - 1},
          palette::kCurveBlack);
}

void paintSweep(cairo_t* cr) {
  title(cr, "SWEEP", kSweepLeft + 6, 14);
  drawAttackTrack(cr, kAttackSlider);
  drawHorizontalTrack(cr, kHoldSlider);
  drawHorizontalTrack(cr, kDecaySlider);
  // Taken from the Hold slider for all three names, so that they line up in one column.
  const int names = kHoldSlider.right + 4;
  nameRightOf(cr, kAttackSlider, names, "Attack");
  nameRightOf(cr, kHoldSlider, names, "Hold");
  nameRightOf(cr, kDecaySlider, names, "Decay");

  drawVerticalTrack(cr, kStartFreqSlider, false);
  drawVerticalTrack(cr, kEndFreqSlider, false);
  nameUnder(cr, kStartFreqSlider, "Start");
  nameUnder(cr, kEndFreqSlider, "End");
  // Position 0 at the top sends 0.0, which is sample-and-hold.
  bandLabels(cr, kStartFlipSwitch, {"S&H", "Flip", "None"}, true);
  bandLabels(cr, kEndFlipSwitch, {"S&H", "Flip", "None"}, false);
  paintCurveFrame(cr);
}

void paintFollower(cairo_t* cr) {
  // Letter-spaced, the two words would not fit between the groove and the edge.
  const TextStyle tight{kTitle.size, true, 0.0};
  // Midway between the groove and the window's edge, plus one because the groove's lit line takes
  // the unit right of kFollowerLeft.
  const int centre = (kFollowerLeft + kWindowWidth) / 2 + 1;
  title(cr, "ENVELOPE", centre, 13, Align::kCentre, tight);
  title(cr, "FOLLOWER", centre, 23, Align::kCentre, tight);
  drawVerticalTrack(cr, kEnvSpeedSlider, false);
  drawVerticalTrack(cr, kEnvModSlider, true);
  // Centred, the name would run into the groove left of the slider.
  label(cr, "Speed", kEnvSpeedSlider.left + 1, kEnvSpeedSlider.bottom + 10, Align::kLeft);
  nameUnder(cr, kEnvModSlider, "Mod");
  const int marks = kEnvModSlider.right + 3;
  // The marks stand half a handle in from the slider's ends, level with the middle of a handle
  // resting there; the extra 3 lowers the baseline so that the sign itself is centred.
  label(cr, "+", marks, kEnvModSlider.top + kHandleSize / 2 + 3, Align::kLeft);
  label(cr, "-", marks, kEnvModSlider.bottom - kHandleSize / 2 + 3, Align::kLeft);
}

void paintLfo(cairo_t* cr) {
  title(cr, "LFO", 7, kFilterBottom + 13);
  drawVerticalTrack(cr, kLfoAmountSlider, false);
  drawVerticalTrack(cr, kLfoDelaySlider, false);
  drawVerticalTrack(cr, kLfoFreqSlider, false);
  nameUnder(cr, kLfoAmountSlider, "Depth");
  nameUnder(cr, kLfoDelaySlider, "Delay");
  nameUnder(cr, kLfoFreqSlider, "Rate");
  bandLabels(cr, kLfoSourceSwitch, {"Manual", "1/1", "1/2", "1/4", "1/8", "1/16"}, false);
  label(cr, "Sync", kLfoSyncSwitch.left, kLfoSyncSwitch.top - 4, Align::kLeft);
  bandLabels(cr, kLfoSyncSwitch, {"None", "Trig", "Bar"}, false);
  label(cr, "Tempo", kTempoDisplay.centreX(), kTempoDisplay.bottom + 9, Align::kCentre);
}

void paintTrigger(cairo_t* cr) {
  title(cr, "TRIGGER", kLfoRight + 7, kSweepBottom + 11);
  bandLabels(cr, kTrigSyncSwitch, {"Audio", "1/2", "1/4", "1/8", "1/16", "LFO"}, false);
  drawVerticalTrack(cr, kThresholdSlider, false);
  drawVerticalTrack(cr, kSelectivitySlider, false);
  nameUnder(cr, kThresholdSlider, "Threshold");
  // A little left of centre, clear of the groove beside it.
  label(cr, "Selectivity", kSelectivitySlider.centreX() - 3, kSelectivitySlider.bottom + 10,
        Align::kCentre);
  drawMeter(cr, kThresholdMeter, false);
  drawMeter(cr, kSelectivityMeter, false);
}

void paintOutput(cairo_t* cr) {
  drawClipLamp(cr, kClipLamp, false);
  drawVerticalTrack(cr, kFilterVolSlider, false);
  drawVerticalTrack(cr, kDryWetSlider, false);
  nameUnder(cr, kFilterVolSlider, "Vol");
  nameUnder(cr, kDryWetSlider, "Mix");
}

// At x 397 + 6 = 403 and baseline 180 + 11 = 191, the same baseline as the TRIGGER title.
void paintMidi(cairo_t* cr) { title(cr, "MIDI", kMidiLeft + 6, kSweepBottom + 11); }

void paintPresets(cairo_t* cr) {
  // The baseline comes from the first preset button, so the title stays level with that button if
  // it moves.
  title(cr, "PRESETS", 8, static_cast<int>(centredBaseline(presetButton(0).top, kPresetHeight)));
}

}  // namespace

Image paintBackground(double scale) {
  Surface surface = makeSurface(scaled(kWindowWidth, scale), scaled(kWindowHeight, scale));
  Context context = makeContext(surface);
  cairo_t* cr = context.get();
  // From here on, drawing through this context takes panel units, while the surface itself was
  // sized in pixels.
  cairo_scale(cr, scale, scale);
  fillBoxGradient(cr, {0, 0, kWindowWidth, kWindowHeight}, palette::kPanelTop,
                  palette::kPanelBottom);
  // Must follow the gradient, whose pixels it shifts, and precede the painters, whose lines and
  // letters would otherwise get grain too.
  brush(surface.get(), scale);
  paintGrooves(cr);
  paintHeader(cr);
  paintFilter(cr);
  paintSweep(cr);
  paintFollower(cr);
  paintLfo(cr);
  paintTrigger(cr);
  paintOutput(cr);
  paintMidi(cr);
  paintPresets(cr);
  return toImage(surface.get());
}

}  // namespace skin
