/*
 * Draws the basic shapes, text and lamps of the skin with cairo. Straight boxes and lines go
 * through boxPath, which moves their edges onto whole device pixels, while rounded boxes and lamps
 * keep their exact coordinates. Labels and engraved text share leftEdge for their alignment. The
 * drawing functions leave their colour or gradient set as the context's source, so a caller sets
 * its own before painting further.
 */
#include "resources/skin_paint.h"

#include <cmath>

namespace skin {

void setColour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

namespace {

// The box with its edges moved onto whole pixels of the surface, so that
// lines and panels of whole pixels at scale 1 stay sharp at every scale.
void boxPath(cairo_t* cr, const Box& box) {
  double left = box.left;
  double top = box.top;
  double right = box.right;
  double bottom = box.bottom;
  // Only the position is rounded, in device pixels, and then taken back to user units for the
  // path. At scale 1.5 a line from 7 to 8 maps to 10.5 and 12, rounds to 11 and 12 and covers one
  // sharp pixel row or column.
  cairo_user_to_device(cr, &left, &top);
  cairo_user_to_device(cr, &right, &bottom);
  left = std::round(left);
  top = std::round(top);
  right = std::round(right);
  bottom = std::round(bottom);
  cairo_device_to_user(cr, &left, &top);
  cairo_device_to_user(cr, &right, &bottom);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
}

}  // namespace

void fillBox(cairo_t* cr, const Box& box, const Colour& colour) {
  setColour(cr, colour);
  boxPath(cr, box);
  cairo_fill(cr);
}

void fillBoxGradient(cairo_t* cr, const Box& box, const Colour& top, const Colour& bottom) {
  // The gradient spans the unrounded box. Where rounding moves an edge outwards, cairo's default
  // padding continues the end colour.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, box.top, 0, box.bottom);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.red, top.green, top.blue);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.red, bottom.green, bottom.blue);
  cairo_set_source(cr, gradient);
  boxPath(cr, box);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up only ours.
  cairo_pattern_destroy(gradient);
}

void roundedBoxPath(cairo_t* cr, double left, double top, double right, double bottom,
                    double radius) {
  const double pi = 3.14159265358979323846;
  // Without a new sub-path cairo would draw a line from the current point to the first arc. The
  // straight sides come from cairo_arc joining each arc to the one before; filling or stroking is
  // left to the caller.
  cairo_new_sub_path(cr);
  cairo_arc(cr, right - radius, top + radius, radius, -pi / 2, 0);
  cairo_arc(cr, right - radius, bottom - radius, radius, 0, pi / 2);
  cairo_arc(cr, left + radius, bottom - radius, radius, pi / 2, pi);
  cairo_arc(cr, left + radius, top + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void horizontalLine(cairo_t* cr, int left, int right, int y, const Colour& colour) {
  fillBox(cr, {left, y, right, y + 1}, colour);
}

void verticalLine(cairo_t* cr, int x, int top, int bottom, const Colour& colour) {
  fillBox(cr, {x, top, x + 1, bottom}, colour);
}

namespace {

double leftEdge(std::string_view text, double x, Align align, const TextStyle& style) {
  const double width = textWidth(text, style);
  switch (align) {
    case Align::kLeft:
      return x;
    case Align::kCentre:
      // Rounds to a whole unit so that centred text starts on a pixel at scale 1: x 100 and width
      // 35 give 82.5, which becomes 83.
      return std::floor(x - width / 2.0 + 0.5);
    case Align::kRight:
      return x - width;
  }
  return x;
}

}  // namespace

void drawLabel(cairo_t* cr, std::string_view text, double x, double baseline, Align align,
               const Colour& colour, const TextStyle& style) {
  setColour(cr, colour);
  drawText(cr, text, leftEdge(text, x, align, style), baseline, style);
}

void drawEngraved(cairo_t* cr, std::string_view text, double x, double baseline, Align align,
                  const Colour& colour, const TextStyle& style) {
  const double left = leftEdge(text, x, align, style);
  // The shadow lies this far above the letters and is drawn first, so that they cover all but its
  // upper rim. Size 24 gives a step of 2; small sizes keep at least 1.
  const double step = std::fmax(1.0, std::round(style.size / 10.0));
  setColour(cr, palette::kEngraveShadow);
  drawText(cr, text, left, baseline - step, style);
  setColour(cr, colour);
  drawText(cr, text, left, baseline, style);
}

double centredBaseline(int top, int height, const TextStyle& style) {
  // With height 14 and capitals 7 high, 3 rows stay free above and 4 below, and the baseline is
  // top + 10.
  const double cap = textCapHeight(style);
  return top + std::floor((height - cap) / 2.0) + cap;
}

void drawLamp(cairo_t* cr, double x, double y, double size, bool lit) {
  const double r = size / 2.0;
  const double cx = x + r;
  const double cy = y + r;
  const double pi = 3.14159265358979323846;
  // The bright centre sits up and to the left by 0.3 of the radius, as if lit from there. A lit
  // lamp's core fades out later, at 0.55 instead of 0.35, so it looks larger.
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
  const Colour core = lit ? palette::kLampCore : palette::kLampOffCore;
  const Colour rim = lit ? palette::kLampOn : palette::kLampOff;
  cairo_pattern_add_color_stop_rgb(body, 0, core.red, core.green, core.blue);
  cairo_pattern_add_color_stop_rgb(body, lit ? 0.55 : 0.35, rim.red, rim.green, rim.blue);
  cairo_pattern_add_color_stop_rgb(body, 1, rim.red * 0.7, rim.green * 0.7, rim.blue * 0.7);
  cairo_arc(cr, cx, cy, r, 0, 2 * pi);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
}

}  // namespace skin
