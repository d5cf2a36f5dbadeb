// The program's own text face: a monoline font for printable ASCII whose
// glyphs are strokes on a 5 by 7 grid (capitals 7 rows, lower case 5 rows
// with 2 rows of descenders), drawn as cairo paths. It needs no system font,
// so the skin generator and the editor draw the same pixels on every machine.
//
// At size 10 one grid unit is one pixel and the strokes are drawn without
// antialiasing on pixel centres: a crisp 5x7 pixel face. Other sizes scale the
// grid with the stroke positions rounded to whole pixels, so orthogonal
// strokes stay sharp; from size 20 up the diagonals are antialiased.
//
// Text is drawn with the cairo context's current source (colour or pattern);
// the context's other state, its current path included, is left as it was.
// On a context scaled by s (the same in x and y) the text is set at s times
// its size on the surface's own pixel grid, so it stays as sharp as at scale 1
// and takes the place the scaled text would.
#pragma once

#include <cairo.h>

#include <string_view>

struct TextStyle {
  // Nominal size in pixels: capitals are 0.7 x size tall.
  double size = 10.0;
  // Strokes two grid columns wide: glyphs are drawn twice, one column apart,
  // or as thick capitals of their own where that would fill their gaps.
  bool bold = false;
  // Extra space between letters, in grid units (size / 10 pixels each).
  double tracking = 0.0;
};

// Width in pixels from the left edge of the first glyph to the right edge of
// the last one (no trailing letter gap), as drawText fills it.
double textWidth(std::string_view text, const TextStyle& style = {});

// Height of a capital letter above the baseline, and the depth of descenders
// below it, in pixels.
double textCapHeight(const TextStyle& style = {});
double textDescent(const TextStyle& style = {});

// Draws text with its first glyph's left edge at x and its baseline (the
// bottom edge of capitals) at baseline. Characters outside printable ASCII
// are drawn as '?'.
void drawText(cairo_t* cr, std::string_view text, double x, double baseline,
              const TextStyle& style = {});
