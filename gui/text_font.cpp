#include "gui/text_font.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A glyph is `width` grid columns wide and made of polylines. Each polyline is
// a run of two-digit points "xy" (x the column, y the row: 0 is the top of a
// capital, 2 the top of lower case, 6 the baseline row, 8 the lowest
// descender row); polylines are separated by blanks, and a single point is a
// dot. Designed so that at one pixel per unit every point is one pixel of a
// classic 5x7 face.
struct Glyph {
  int width;
  const char* strokes;
};

constexpr Glyph kGlyphs[] = {
    {3, ""},                                       // space
    {1, "0004 06"},                                // !
    {3, "0001 2021"},                              // "
    {5, "1016 3036 0242 0444"},                    // #
    {5, "2026 4111 02 1333 44 0535"},              // $
    {5, "0010 0111 4105 3545 3646"},               // %
    {5, "20312213040516263544 2010010213243546"},  // &
    {1, "0001"},                                   // '
    {2, "10010516"},                               // (
    {2, "00111506"},                               // )
    {5, "2125 0343 1234 3214"},                    // *
    {5, "2125 0343"},                              // +
    {2, "151607"},                                 // ,
    {4, "0333"},                                   // -
    {1, "06"},                                     // .
    {4, "30312223141506"},                         // /
    {5, "103041453616050110 3214"},                // 0
    {5, "112026 1636"},                            // 1
    {5, "01103041420646"},                         // 2
    {5, "01103041423323 334445361605"},            // 3
    {5, "3036 30030444"},                          // 4
    {5, "400002324345361605"},                     // 5
    {5, "30200205163645443303"},                   // 6
    {5, "0040411416"},                             // 7
    {5, "13020110304142331304051636454433"},       // 8
    {5, "43130201103041442616"},                   // 9
    {1, "02 05"},                                  // :
    {2, "12 151607"},                              // ;
    {4, "300336"},                                 // <
    {4, "0232 0434"},                              // =
    {4, "003306"},                                 // >
    {5, "011030414224 26"},                        // ?
    {5, "4441301001051646 42222444"},              // @
    {5, "060110304146 0343"},                      // A
    {5, "06003041423303 3344453606"},              // B
    {5, "4130100105163645"},                       // C
    {5, "002031424435260600"},                     // D
    {5, "40000646 0333"},                          // E
    {5, "400006 0333"},                            // F
    {5, "41301001051636454323"},                   // G
    {5, "0006 4046 0343"},                         // H
    {3, "0020 1016 0626"},                         // I
    {5, "2040 3035261605"},                        // J
    {5, "0006 401346"},                            // K
    {5, "000646"},                                 // L
    {5, "0600224046 2223"},                        // M
    {5, "0600 4046 1234"},                         // N
    {5, "103041453616050110"},                     // O
    {5, "06003041423303"},                         // P
    {5, "44352616050110304144 243546"},            // Q
    {5, "06003041423303 2446"},                    // R
    {5, "40100102133344453606"},                   // S
    {5, "0040 2026"},                              // T
    {5, "000516364540"},                           // U
    {5, "000314152635344340"},                     // V
    {5, "0006 4046 2324 15 35"},                   // W
    {5, "0001234546 4041230506"},                  // X
    {5, "0001234140 2326"},                        // Y
    {5, "004041050646"},                           // Z
    {3, "20000626"},                               // [
    {4, "00011213242536"},                         // backslash
    {3, "00202606"},                               // ]
    {5, "022042"},                                 // ^
    {5, "0747"},                                   // _
    {2, "0011"},                                   // `
    {4, "1222333616051434"},                       // a
    {4, "0006263533221203"},                       // b
    {4, "321203051636"},                           // c
    {4, "3036160503122233"},                       // d
    {4, "043433221203051636"},                     // e
    {4, "30201116 0222"},                          // f
    {4, "321203051636 32372808"},                  // g
    {4, "0006 0312223336"},                        // h
    {1, "00 0206"},                                // i
    {3, "20 22271808"},                            // j
    {4, "0006 321436"},                            // k
    {2, "000516"},                                 // l
    {5, "06021223324346 2326"},                    // m
    {4, "0206 0312223336"},                        // n
    {4, "122233352616050312"},                     // o
    {4, "0208 022233352606"},                      // p
    {4, "3238 321203051636"},                      // q
    {4, "0206 132232"},                            // r
    {4, "3212031424352606"},                       // s
    {3, "111526 0222"},                            // t
    {4, "02051636 3236"},                          // u
    {5, "020314152635344342"},                     // v
    {5, "02051625364542 2425"},                    // w
    {5, "0246 4206"},                              // x
    {4, "02051636 32372808"},                      // y
    {4, "0232050636"},                             // z
    {4, "302011120314152636"},                     // {
    {1, "0007"},                                   // |
    {4, "001021223324251606"},                     // }
    {5, "0312233443"},                             // ~
};
static_assert(std::size(kGlyphs) == 95, "one glyph per printable ASCII character");

// Bold draws a glyph twice, the second time one column to the right. Where
// that would close the one-column gaps of a capital, it has a drawing of its
// own, thick already.
struct BoldGlyph {
  char character;
  Glyph glyph;
};

constexpr BoldGlyph kBoldGlyphs[] = {
    {'G', {6, "1040 0105 1116 4151 3353 4445 5356 1656"}},
    {'M', {7, "0006 1016 5056 6066 2122 4142 2242 3233"}},
    {'N', {7, "0006 1016 5056 6066 212232334344"}},
    {'V', {7, "0003 1015 6063 5055 24 44 1555 2646"}},
    {'W', {7, "0006 1016 5056 6066 3334 2444 2425 4445"}},
};

const Glyph& glyphFor(char c) {
  const auto code = static_cast<unsigned char>(c);
  return kGlyphs[(code < 32 || code > 126 ? '?' : code) - 32];
}

// How a character is drawn in a style: a glyph, once or doubled.
struct Shape {
  const Glyph* glyph;
  bool doubled;

  int width() const { return glyph->width + (doubled ? 1 : 0); }
};

Shape shapeFor(char c, bool bold) {
  if (!bold) return {&glyphFor(c), false};
  for (const BoldGlyph& thick : kBoldGlyphs)
    if (thick.character == c) return {&thick.glyph, false};
  return {&glyphFor(c), true};
}

long roundToPixel(double v) { return std::lround(v); }

// The pixel geometry of one style. Grid points are placed by rounding, so the
// same grid point always lands on the same pixel and strokes never blur.
struct Raster {
  explicit Raster(const TextStyle& style)
      : unit(style.size / 10.0),
        stroke(std::max(1L, roundToPixel(unit))),
        bold(style.bold),
        tracking(style.tracking) {}

  // Grid units from one glyph's first column to the next glyph's.
  double advance(const Shape& shape) const { return shape.width() + 1 + tracking; }
  // Left edge of grid column `column` (counted from the text's start).
  long columnLeft(double column) const { return roundToPixel(column * unit); }
  // Top edge of grid row `row`, relative to the baseline.
  long rowTop(int row) const { return -roundToPixel((7 - row) * unit); }

  double unit;
  long stroke;
  bool bold;
  double tracking;
};

// Right edge of the last glyph, from the left edge of the first.
long inkWidth(std::string_view text, const Raster& raster) {
  if (text.empty()) return 0;
  double pen = 0.0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    pen += raster.advance(shapeFor(text[i], raster.bold));
  const Shape last = shapeFor(text.back(), raster.bold);
  return raster.columnLeft(pen + last.width() - 1) + raster.stroke;
}

int digit(char c) { return c - '0'; }

void drawGlyph(cairo_t* cr, const Glyph& glyph, const Raster& raster, long originX, long baseline,
               double pen) {
  const double half = static_cast<double>(raster.stroke) / 2.0;
  const std::string_view strokes(glyph.strokes);
  std::size_t start = 0;
  while (start < strokes.size()) {
    std::size_t end = strokes.find(' ', start);
    if (end == std::string_view::npos) end = strokes.size();
    const std::string_view run = strokes.substr(start, end - start);
    // A run that ends where it began is an outline: closed, so that no caps
    // stick out at the seam.
    const bool closed = run.size() > 4 && run.substr(0, 2) == run.substr(run.size() - 2);
    for (std::size_t i = 0; i + 1 < run.size(); i += 2) {
      const double left = static_cast<double>(originX + raster.columnLeft(pen + digit(run[i])));
      const double top = static_cast<double>(baseline + raster.rowTop(digit(run[i + 1])));
      if (run.size() == 2) {
        cairo_rectangle(cr, left, top, static_cast<double>(raster.stroke),
                        static_cast<double>(raster.stroke));
      } else if (i == 0) {
        cairo_move_to(cr, left + half, top + half);
      } else if (closed && i + 2 == run.size()) {
        cairo_close_path(cr);
      } else {
        cairo_line_to(cr, left + half, top + half);
      }
    }
    if (run.size() == 2)
      cairo_fill(cr);
    else
      cairo_stroke(cr);
    start = end + 1;
  }
}

}  // namespace

double textWidth(std::string_view text, const TextStyle& style) {
  return static_cast<double>(inkWidth(text, Raster(style)));
}

double textCapHeight(const TextStyle& style) {
  return static_cast<double>(-Raster(style).rowTop(0));
}

double textDescent(const TextStyle& style) {
  const Raster raster(style);
  return static_cast<double>(raster.rowTop(8) + raster.stroke);
}

void drawText(cairo_t* cr, std::string_view text, double x, double baseline,
              const TextStyle& style) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  const bool scaled = matrix.xx != 1.0 || matrix.yy != 1.0;
  TextStyle onSurface = style;
  if (scaled) {
    cairo_user_to_device(cr, &x, &baseline);
    onSurface.size = style.size * matrix.xx;
  }
  const Raster raster(onSurface);
  cairo_path_t* callersPath = cairo_copy_path(cr);
  cairo_save(cr);
  if (scaled) cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_set_line_width(cr, static_cast<double>(raster.stroke));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 2.0);
  cairo_set_antialias(cr, raster.unit < 2.0 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  const long originX = roundToPixel(x);
  const long originY = roundToPixel(baseline);
  double pen = 0.0;
  for (const char c : text) {
    const Shape shape = shapeFor(c, raster.bold);
    drawGlyph(cr, *shape.glyph, raster, originX, originY, pen);
    if (shape.doubled) drawGlyph(cr, *shape.glyph, raster, originX, originY, pen + 1);
    pen += raster.advance(shape);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, callersPath);
  cairo_path_destroy(callersPath);
}
