/*
 * Paints the pictures of sliders, meters, switches, keys and the tempo window with cairo calls and
 * the shared drawing steps. Each function works from back to front, laying down an edge or dark
 * ground first, then the face, then shine, lamps or text, so its calls can't be reordered freely.
 * The three track functions share the slot and the mark colours, and the key is put together from
 * a face, an optional lamp and centred lines. Nothing is kept between calls except the state of
 * the cairo context, and a clip set here is lifted again before the function ends.
 */
#include "resources/skin_parts.h"

#include <algorithm>
#include <cmath>

#include "resources/skin_paint.h"
#include "resources/skin_palette.h"

namespace skin {

namespace {

// Nine scale marks over the travel of a handle's centre, the ends and the
// middle stronger.
constexpr int kScaleMarks = 9;

// With nine marks the middle one is 9 / 2 = 4, which has four marks on either side; an even count
// would have no true middle. The palette constants live as long as the program, so returning a
// reference is fine.
const Colour& markColour(int mark) {
  return mark == 0 || mark == kScaleMarks / 2 || mark == kScaleMarks - 1 ? palette::kTickStrong
                                                                         : palette::kTick;
}

// A slot cut into the panel: dark, lit along its lower and right edges.
void drawSlot(cairo_t* cr, const Box& slot) {
  // The right and bottom of a box are the first column and row outside it, so both highlights lie
  // just beyond the dark area.
  fillBox(cr, slot, palette::kTrack);
  // One pixel longer than the slot, to fill the corner where the two highlights meet.
  horizontalLine(cr, slot.left, slot.right + 1, slot.bottom, palette::kTrackHighlight);
  verticalLine(cr, slot.right, slot.top, slot.bottom, palette::kTrackHighlight);
}

}  // namespace

// The marks follow the centre of the handle, not its edge, so the scale starts and ends half a
// handle inside the body. A mark then lines up with the middle of the cap at the matching value.
void drawVerticalTrack(cairo_t* cr, const Box& body, bool bipolar) {
  const int half = kHandleSize / 2;
  const int first = body.top + half;
  const int last = body.bottom - half;
  for (int mark = 0; mark < kScaleMarks; ++mark) {
    // Multiplying before dividing loses less to whole-number rounding and puts the last mark
    // exactly on `last`. With first 10 and last 90, mark 3 lies at 10 + 80 * 3 / 8 = 40.
    const int y = first + (last - first) * mark / (kScaleMarks - 1);
    const bool centre = mark == kScaleMarks / 2;
    // On a bipolar slider the middle marks reach the very edge of the body, four pixels long where
    // the others have three.
    const int reach = bipolar && centre ? 0 : 1;
    horizontalLine(cr, body.left + reach, body.left + 4, y, markColour(mark));
    horizontalLine(cr, body.right - 4, body.right - reach, y, markColour(mark));
  }
  // The bottom is 5 in, not 4, because the highlight takes the row at slot.bottom. That leaves
  // four free rows both above and below the slot.
  drawSlot(cr, {body.left + half - 2, body.top + 4, body.left + half + 2, body.bottom - 5});
}

void drawHorizontalTrack(cairo_t* cr, const Box& body) {
  const int half = kHandleSize / 2;
  const int first = body.left + half;
  const int last = body.right - half;
  for (int mark = 0; mark < kScaleMarks; ++mark) {
    const int x = first + (last - first) * mark / (kScaleMarks - 1);
    verticalLine(cr, x, body.top + 1, body.top + 4, markColour(mark));
    verticalLine(cr, x, body.bottom - 4, body.bottom - 1, markColour(mark));
  }
  // As in the vertical track, the extra pixel on the right makes room for the highlight column, so
  // four columns stay free at either end.
  drawSlot(cr, {body.left + 4, body.top + half - 2, body.right - 5, body.top + half + 2});
}

// Works like the horizontal track but measures the travel with the narrower attack handle and puts
// marks along the top edge only. Using kHandleSize here would shift the scale against the handle.
void drawAttackTrack(cairo_t* cr, const Box& body) {
  const int half = kAttackHandleWidth / 2;
  const int first = body.left + half;
  const int last = body.right - half;
  for (int mark = 0; mark < kScaleMarks; ++mark) {
    const int x = first + (last - first) * mark / (kScaleMarks - 1);
    verticalLine(cr, x, body.top, body.top + 3, markColour(mark));
  }
  const int middle = body.top + body.height() / 2;
  drawSlot(cr, {body.left + 2, middle - 2, body.right - 3, middle + 2});
}

void drawHandle(cairo_t* cr, int width, int height) {
  cairo_save(cr);
  // Outline: the rectangle less its four corner pixels, hard-edged.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // One rectangle is narrower by a pixel at each side and the other shorter by a pixel at top and
  // bottom; together they cover everything but the four corners.
  cairo_rectangle(cr, 1, 0, width - 2, height);
  cairo_rectangle(cr, 0, 1, width, height - 2);
  // The rectangles overlap and run the same way round, so the winding rule fills the overlap. The
  // even-odd rule would leave it hollow.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setColour(cr, palette::kCapEdge);
  cairo_fill(cr);
  // Brings back the antialiasing and fill rule of the caller, which the round dimple below needs
  // for a smooth edge.
  cairo_restore(cr);

  const Box face{1, 1, width - 1, height - 1};
  fillBoxGradient(cr, face, palette::kCapTop, palette::kCapBottom);
  horizontalLine(cr, face.left, face.right, face.top, palette::kCapShine);
  horizontalLine(cr, face.left, face.right, face.bottom - 1, palette::kCapShade);

  // A dimple with an amber dot: the cap reads the same on vertical and on
  // horizontal sliders.
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  const double pi = 3.14159265358979323846;
  // Three discs are stacked, each a pixel smaller in radius. On a cap whose shorter side is 20 the
  // rim has radius 7, the grey disc 6 and the amber dot 5. The shorter side must be above 10, or
  // no amber dot is left.
  const double ring = std::min(width, height) / 2.0 - 3.0;
  cairo_save(cr);
  cairo_arc(cr, cx, cy, ring, 0, 2 * pi);
  cairo_clip(cr);
  // The gradient spans the whole cap while the clip shows just the ring, so the rim gets the
  // middle part of the colour range and not its extremes.
  fillBoxGradient(cr, {0, 0, width, height}, palette::kCapDimpleDark, palette::kCapDimpleLight);
  cairo_restore(cr);
  cairo_arc(cr, cx, cy, ring - 1.0, 0, 2 * pi);
  setColour(cr, palette::kCapDimple);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, ring - 2.0, 0, 2 * pi);
  setColour(cr, palette::kAccent);
  cairo_fill(cr);
}

// Segments count from the bottom, 0 being the lowest. The dark and the lit picture share the same
// geometry, so the lower part of the lit one can be laid over the dark one to show a level.
void drawMeter(cairo_t* cr, const Box& box, bool lit) {
  fillBox(cr, box, palette::kSlot);
  for (int segment = 0; segment < kMeterSegments; ++segment) {
    const int bottom = box.bottom - segment * kMeterSegmentPitch;
    // Leaves one dark pixel above and below the lamp, so two between neighbours. The lamp is
    // kMeterSegmentPitch - 2 rows high.
    const Box lamp{box.left + 2, bottom - kMeterSegmentPitch + 1, box.right - 2, bottom - 1};
    // With 14 segments, 12 and 13 are red, 9 to 11 amber and 0 to 8 green. Both limits count down
    // from the top, so a change in the number of segments alters only the green part.
    const bool red = segment >= kMeterSegments - 2;
    const bool amber = !red && segment >= kMeterSegments - 5;
    const Colour on = red     ? palette::kMeterRed
                      : amber ? palette::kMeterAmber
                              : palette::kMeterGreen;
    const Colour off = red     ? palette::kMeterRedOff
                       : amber ? palette::kMeterAmberOff
                               : palette::kMeterGreenOff;
    fillBox(cr, lamp, lit ? on : off);
    if (lit) horizontalLine(cr, lamp.left, lamp.right, lamp.top, palette::kMeterShine);
  }
}

void drawClipLamp(cairo_t* cr, const Box& box, bool lit) {
  fillBox(cr, box, palette::kSlot);
  const Box lamp{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  fillBox(cr, lamp, lit ? palette::kMeterRed : palette::kMeterRedOff);
  if (lit) horizontalLine(cr, lamp.left, lamp.right, lamp.top, palette::kClipShine);
}

// Bands run from the top down, position 0 uppermost. A `selected` outside 0 to positions - 1
// leaves every lamp dark.
void drawSwitchColumn(cairo_t* cr, int positions, int selected) {
  const int height = positions * kSwitchBand;
  roundedBoxPath(cr, 0, 0, kSwitchLampColumn, height, 2.0);
  setColour(cr, palette::kSlotEdge);
  cairo_fill(cr);
  // Inset by one pixel, so the lighter shape beneath shows as a thin rim; the radius shrinks along
  // with it.
  roundedBoxPath(cr, 1, 1, kSwitchLampColumn - 1, height - 1, 1.5);
  setColour(cr, palette::kSlot);
  cairo_fill(cr);
  const double lamp = 6.0;
  for (int position = 0; position < positions; ++position)
    drawLamp(cr, (kSwitchLampColumn - lamp) / 2.0,
             position * kSwitchBand + (kSwitchBand - lamp) / 2.0, lamp, position == selected);
}

namespace {

void drawKeyFace(cairo_t* cr, int width, int height, bool glowing) {
  roundedBoxPath(cr, 0, 0, width, height, 2.5);
  setColour(cr, palette::kKeyEdge);
  cairo_fill(cr);
  const Box face{1, 1, width - 1, height - 1};
  // The gradient and the shine are square-cornered, so the clip cuts them to the rounded face. The
  // restore takes it off again before the lamp and text are drawn.
  cairo_save(cr);
  roundedBoxPath(cr, face.left, face.top, face.right, face.bottom, 1.5);
  cairo_clip(cr);
  fillBoxGradient(cr, face, glowing ? palette::kKeyLitTop : palette::kKeyTop,
                  glowing ? palette::kKeyLitBottom : palette::kKeyBottom);
  horizontalLine(cr, face.left, face.right, face.top,
                 glowing ? palette::kKeyLitShine : palette::kKeyShine);
  cairo_restore(cr);
}

constexpr int kKeyLampSize = 4;

// A square lamp set into the key, its top-left corner at (x, y).
void drawKeyLamp(cairo_t* cr, int x, int y, bool lit) {
  fillBox(cr, boxAt(x - 1, y - 1, kKeyLampSize + 2, kKeyLampSize + 2), palette::kKeyEdge);
  fillBox(cr, boxAt(x, y, kKeyLampSize, kKeyLampSize), lit ? palette::kLampOn : palette::kLampOff);
  // Two pixels wide and one in from the left, the spark is centred across the four-pixel lamp. It
  // needs new numbers if kKeyLampSize changes.
  if (lit) fillBox(cr, boxAt(x + 1, y + 1, 2, 1), palette::kLampCore);
}

}  // namespace

// Centres lamp and text as one group: the widest line sets the width, and every line is then
// centred on the same axis. With no lines there is no text, but a toggle still gets its lamp.
void drawKey(cairo_t* cr, int width, int height, const std::vector<std::string_view>& lines,
             KeyKind kind, bool lit) {
  // A toggle keeps its dark face even when lit; its lamp and amber text show the state instead.
  const bool glowing = kind == KeyKind::kPush && lit;
  drawKeyFace(cr, width, height, glowing);

  const TextStyle style;
  const int cap = static_cast<int>(textCapHeight(style));
  const int lineHeight = 10;
  const int lampSpace = kind == KeyKind::kToggle ? kKeyLampSize + 3 : 0;
  const int lineCount = static_cast<int>(lines.size());
  // The block reaches from the top of the first line's capitals to the last baseline. With height
  // 24, two lines and capitals 9 high, (24 - 10 - 9 + 1) / 2 = 3; the + 1 puts an odd spare row
  // above the text.
  const int blockTop = (height - (lineCount - 1) * lineHeight - cap + 1) / 2;
  double widest = 0.0;
  for (const std::string_view line : lines) widest = std::max(widest, textWidth(line, style));
  // Rounded to a whole pixel so that the square lamp has sharp edges. For width 60, text 30.4 wide
  // and 7 for the lamp, 11.3 becomes 11.
  const int contentLeft = static_cast<int>(std::floor((width - widest - lampSpace) / 2.0 + 0.5));
  if (kind == KeyKind::kToggle)
    drawKeyLamp(cr, contentLeft, blockTop + (cap - kKeyLampSize) / 2, lit);

  const Colour text = glowing ? palette::kKeyLitText : lit ? palette::kAccent : palette::kKeyText;
  const double centre = contentLeft + lampSpace + widest / 2.0;
  for (int i = 0; i < lineCount; ++i)
    drawLabel(cr, lines[static_cast<std::size_t>(i)], centre, blockTop + cap + i * lineHeight,
              Align::kCentre, text, style);
}

void drawTempoWindow(cairo_t* cr, int width, int height) {
  roundedBoxPath(cr, 0, 0, width, height, 2.5);
  setColour(cr, palette::kDisplayEdge);
  cairo_fill(cr);
  // One row shorter than the light shape beneath, which therefore stays visible only along the
  // bottom edge. Light below and shadow above make the window look sunk in.
  roundedBoxPath(cr, 0, 0, width, height - 1, 2.5);
  setColour(cr, palette::kEngraveShadow);
  cairo_fill(cr);
  roundedBoxPath(cr, 1, 1, width - 1, height - 1, 1.5);
  cairo_clip(cr);
  fillBoxGradient(cr, {1, 1, width - 1, height - 1}, palette::kDisplayTop, palette::kDisplayBottom);
  cairo_reset_clip(cr);
}

}  // namespace skin
