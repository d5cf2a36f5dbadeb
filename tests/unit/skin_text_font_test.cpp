// The program's own font: what it measures is what it inks, so the toolkit
// can centre the tempo text, and it inks crisp pixels in the source colour.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gui/text_font.h"

namespace {

struct Ink {
  int left = 1 << 30;
  int top = 1 << 30;
  int right = -1;  // exclusive
  int bottom = -1;
  int pixels = 0;
  int foreign = 0;  // inked pixels of another colour than the source
};

constexpr int kWidth = 400;
constexpr int kHeight = 80;
constexpr double kX = 17.0;
constexpr double kBaseline = 40.0;

// Draws `text` in pure red on black and finds the inked pixels.
Ink inkOf(const std::string& text, const TextStyle& style) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight), cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 0, 0);
  drawText(cr, text, kX, kBaseline, style);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  Ink ink;
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xffffffu;
      if (p == 0) continue;
      ++ink.pixels;
      ink.foreign += p != 0xff0000u;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  return ink;
}

// Texts whose first and last glyphs ink their outer columns, with a capital
// or a digit, and a descender where the box should reach down to it.
TEST(TextFont, InksTheMeasuredBox) {
  const struct {
    const char* text;
    double size;
    bool bold;
    bool descends;
  } cases[] = {
      {"N/A", 12.0, false, false},  {"42.0", 12.0, false, false},
      {"99.9", 12.0, false, false}, {"Banjo Pluck", 10.0, false, true},
      {"SWEEP", 10.0, true, false}, {"Delayed", 10.0, false, true},
      {"Mg", 15.0, false, true},    {"DROVANELLE", 20.0, false, false},
      {"Hq", 30.0, true, true},
  };
  for (const auto& c : cases) {
    const TextStyle style{c.size, c.bold, 0.0};
    const Ink ink = inkOf(c.text, style);
    // From size 20 on diagonals are antialiased, and their square ends and
    // corners may shade a fraction of a pixel beyond the box.
    const int slack = c.size >= 20.0 ? 1 : 0;
    const int top = static_cast<int>(kBaseline - textCapHeight(style));
    const int bottom = static_cast<int>(kBaseline + (c.descends ? textDescent(style) : 0.0));
    const int right = static_cast<int>(kX + textWidth(c.text, style));
    EXPECT_NEAR(ink.left, static_cast<int>(kX), slack) << c.text;
    EXPECT_NEAR(ink.right, right, slack) << c.text;
    EXPECT_NEAR(ink.top, top, slack) << c.text;
    EXPECT_NEAR(ink.bottom, bottom, slack) << c.text;
  }
}

TEST(TextFont, SmallSizesInkWholePixelsOfTheSourceColour) {
  for (double size : {10.0, 12.0, 15.0}) {
    const Ink ink = inkOf("Audio 1/16 S&H Trig Bar", {size});
    EXPECT_GT(ink.pixels, 0) << size;
    EXPECT_EQ(ink.foreign, 0) << size;
  }
}

TEST(TextFont, NativeSizeIsTheFiveBySevenFace) {
  EXPECT_EQ(textCapHeight({10.0}), 7.0);
  EXPECT_EQ(textDescent({10.0}), 2.0);
  EXPECT_EQ(textWidth("A", {10.0}), 5.0);
  // Five columns and one column between letters.
  EXPECT_EQ(textWidth("AAA", {10.0}), 17.0);
  EXPECT_EQ(textWidth("AAA", {10.0, false, 1.0}), 19.0);
  EXPECT_EQ(textWidth("", {10.0}), 0.0);
  EXPECT_EQ(textWidth("120.0", {20.0}), 2.0 * textWidth("120.0", {10.0}));
}

TEST(TextFont, DrawsAnUnknownCharacterAsAQuestionMark) {
  const TextStyle style{10.0};
  const Ink question = inkOf("a?b", style);
  for (const std::string& odd :
       {std::string("a\x01") + "b", std::string("a\x7f") + "b", std::string("a\xe9") + "b"}) {
    const Ink ink = inkOf(odd, style);
    EXPECT_EQ(ink.pixels, question.pixels);
    EXPECT_EQ(ink.right, question.right);
    EXPECT_EQ(textWidth(odd, style), textWidth("a?b", style));
  }
}

TEST(TextFont, LeavesTheContextAsItWas) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 20);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 3.5);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  cairo_move_to(cr, 1, 1);
  drawText(cr, "Hi", 2, 12);
  EXPECT_EQ(cairo_get_line_width(cr), 3.5);
  EXPECT_EQ(cairo_get_antialias(cr), CAIRO_ANTIALIAS_BEST);
  ASSERT_TRUE(cairo_has_current_point(cr));
  double x = 0;
  double y = 0;
  cairo_get_current_point(cr, &x, &y);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 1.0);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
