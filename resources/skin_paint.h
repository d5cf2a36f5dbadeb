// Drawing steps shared by the background and the control pictures.
#pragma once

#include <cairo.h>

#include <string_view>

#include "gui/text_font.h"
#include "resources/skin_layout.h"
#include "resources/skin_palette.h"

namespace skin {

void setColour(cairo_t* cr, const Colour& colour);
void fillBox(cairo_t* cr, const Box& box, const Colour& colour);
// A vertical gradient from `top` to `bottom` over the box.
void fillBoxGradient(cairo_t* cr, const Box& box, const Colour& top, const Colour& bottom);
void roundedBoxPath(cairo_t* cr, double left, double top, double right, double bottom,
                    double radius);
// A one-pixel horizontal or vertical line covering whole pixels.
void horizontalLine(cairo_t* cr, int left, int right, int y, const Colour& colour);
void verticalLine(cairo_t* cr, int x, int top, int bottom, const Colour& colour);

enum class Align { kLeft, kCentre, kRight };

// Text placed by its baseline; `x` is the left edge, the centre or the right
// edge by `align`.
void drawLabel(cairo_t* cr, std::string_view text, double x, double baseline, Align align,
               const Colour& colour, const TextStyle& style = {});
// Text cut into the panel: a dark line under its top edge and the letters.
void drawEngraved(cairo_t* cr, std::string_view text, double x, double baseline, Align align,
                  const Colour& colour, const TextStyle& style = {});

// Baseline that centres capitals of `style` in the rows top..top+height.
double centredBaseline(int top, int height, const TextStyle& style = {});

// A round lamp of diameter `size` with its top-left corner at (x, y).
void drawLamp(cairo_t* cr, double x, double y, double size, bool lit);

}  // namespace skin
