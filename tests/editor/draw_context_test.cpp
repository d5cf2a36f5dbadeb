// The drawing context composites bitmaps and fills itself; its pixels must be
// those cairo paints for the same operation, whatever the alpha of the
// source and however the clip is cut up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gui/cdraw_context.h"
#include "gui/cregion.h"

namespace {

// Runs the same drawing twice, once through CDrawContext and once through cairo, on two identical
// gradient pictures, and requires equal pixels. Helpers build the source image, the pictures and
// the clip, and samePixels gives the verdict for images and fills. Lines are instead checked
// against a plain colour and an untouched picture. The region tests need no surface: they compare
// CRegion with hand-worked areas and with a grid of covered pixels.
constexpr int kSize = 64;

// Every alpha value, with colours at or below it (premultiplied).
cairo_surface_t* imageOfEveryAlpha() {
  // 32 x 32 gives 1024 pixels, so the alpha count runs through 0 to 255 four times, once in every
  // eight rows. The caller owns the surface.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (uint32_t y = 0; y < 32; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * static_cast<uint32_t>(stride));
    for (uint32_t x = 0; x < 32; ++x) {
      const uint32_t alpha = (y * 32 + x) % 256;
      // The factors x / 31 and (31 - y) / 31 never exceed 1 and the division rounds down, which
      // keeps the colour premultiplied. At x = 31, y = 1 alpha is 63, red 63, green 60 and blue
      // 31.
      const uint32_t red = alpha * x / 31;
      const uint32_t green = alpha * (31 - y) / 31;
      const uint32_t blue = alpha / 2;
      row[x] = alpha << 24 | red << 16 | green << 8 | blue;
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// A picture with something under the drawing: a gradient.
cairo_surface_t* picture(cairo_format_t format) {
  // With kSize at 64 each channel peaks at 252 (63 * 4, or 126 * 2), so none spills into its
  // neighbour. A larger kSize would need smaller factors.
  cairo_surface_t* surface = cairo_image_surface_create(format, kSize, kSize);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (uint32_t y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * static_cast<uint32_t>(stride));
    for (uint32_t x = 0; x < kSize; ++x)
      row[x] = 0xff000000u | (x * 4) << 16 | (y * 4) << 8 | ((x + y) * 2);
  }
  // The pixels were written behind cairo's back; without this call it could go on using what it
  // had cached of the surface.
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Both surfaces must be kSize square and of one format, since the mask and stride of the first
// serve for both.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  // The top byte of an RGB24 pixel is unused and may hold anything, so only ARGB32 compares it.
  const uint32_t mask =
      cairo_image_surface_get_format(a) == CAIRO_FORMAT_RGB24 ? 0xffffffu : 0xffffffffu;
  const int stride = cairo_image_surface_get_stride(a);
  for (int y = 0; y < kSize; ++y) {
    const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * stride);
    const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * stride);
    for (int x = 0; x < kSize; ++x)
      if ((rowA[x] & mask) != (rowB[x] & mask)) {
        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << rowA[x] << " against "
                      << rowB[x];
        // Stops at the first difference, so a wrong picture reports one pixel and not thousands.
        return false;
      }
  }
  return true;
}

// Cairo clipped to the region, as the reference.
cairo_t* clippedCairo(cairo_surface_t* surface, const CRegion& clip) {
  cairo_t* cr = cairo_create(surface);
  // Whole-pixel edges are wanted here, without blended borders.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (int32_t i = 0; i < clip.rectangleCount(); ++i) {
    const CRect r = clip.rectangle(i);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
  }
  // All rectangles are in one path by now, so the clip is their union. Clipping after each one
  // would leave only their intersection.
  cairo_clip(cr);
  return cr;
}

CRegion clipOf(std::initializer_list<CRect> rects) {
  CRegion region;
  for (const CRect& r : rects) region.add(r);
  return region;
}

TEST(DrawContextTest, BitmapsCompositeAsCairoPaintsThem) {
  cairo_surface_t* image = imageOfEveryAlpha();
  // One rectangle, then two that overlap in columns 20 to 29 and rows 35 to 39, then three thin
  // strips that cross. A pixel blended twice where they meet would show up as a difference.
  const CRegion clips[] = {
      clipOf({{0, 0, kSize, kSize}}),
      clipOf({{5, 3, 30, 40}, {20, 35, 60, 60}}),
      clipOf({{10, 10, 12, 50}, {30, 0, 31, 64}, {0, 20, 64, 22}}),
  };
  // Destination, and the point of the image drawn at its corner: inside,
  // across the image's edges and partly off the picture.
  const struct {
    CRect destination;
    CPoint source;
  } draws[] = {{{8, 8, 40, 40}, {0, 0}},
               {{0, 0, 64, 64}, {-10, -5}},
               {{40, 50, 80, 90}, {3, 7}},
               {{-5, -5, 20, 20}, {2, 2}}};
  for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
    for (const CRegion& clip : clips) {
      for (const auto& draw : draws) {
        cairo_surface_t* ours = picture(format);
        cairo_surface_t* theirs = picture(format);
        {
          CDrawContext context(ours);
          context.setClipRegion(clip, {0, 0, kSize, kSize});
          // Cairo also paints from this image, so pending work is flushed before its memory is
          // read directly.
          cairo_surface_flush(image);
          context.drawImage({cairo_image_surface_get_data(image), cairo_image_surface_get_stride(image),
                             cairo_image_surface_get_width(image),
                             cairo_image_surface_get_height(image)},
                            draw.destination, draw.source);
        }
        cairo_t* cr = clippedCairo(theirs, clip);
        const CRect& d = draw.destination;
        cairo_rectangle(cr, d.left, d.top, d.width(), d.height());
        // A second clip narrows the first, leaving the region's pixels within the destination.
        cairo_clip(cr);
        // Cairo wants the place of the image's origin, not the image point at the corner. For
        // destination 0, 0 and source -10, -5 the origin lands at 10, 5, and the picture shows
        // unchanged around the image.
        cairo_set_source_surface(cr, image, d.left - draw.source.x, d.top - draw.source.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_destroy(cr);
        // EXPECT lets the other combinations run and the surfaces below be released.
        EXPECT_TRUE(samePixels(ours, theirs))
            << "format " << format << ", clip of " << clip.rectangleCount() << ", at "
            << d.left << ", " << d.top;
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
      }
    }
  }
  cairo_surface_destroy(image);
}

TEST(DrawContextTest, FillsAndTheirClipAreCairos) {
  const CRegion clip = clipOf({{5, 3, 30, 40}, {20, 35, 60, 60}});
  // Two opaque colours and one of alpha 128, which has to blend with the gradient beneath.
  for (CColor colour : {CColor{0, 0, 0, 255}, CColor{212, 161, 0, 255}, CColor{255, 51, 51, 128}}) {
    cairo_surface_t* ours = picture(CAIRO_FORMAT_RGB24);
    cairo_surface_t* theirs = picture(CAIRO_FORMAT_RGB24);
    {
      CDrawContext context(ours);
      context.setClipRegion(clip, {0, 0, kSize, kSize});
      context.setFillColor(colour);
      context.drawRect({10, 10, 50, 45});
    }
    cairo_t* cr = clippedCairo(theirs, clip);
    cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                          colour.alpha / 255.0);
    // The same rectangle as above: cairo takes width and height, 50 - 10 and 45 - 10, where CRect
    // takes the far corner.
    cairo_rectangle(cr, 10, 10, 40, 35);
    cairo_fill(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(samePixels(ours, theirs)) << int{colour.alpha};
    cairo_surface_destroy(ours);
    cairo_surface_destroy(theirs);
  }
}

TEST(DrawContextTest, LinesStayInsideAClipOfSeveralRectangles) {
  cairo_surface_t* surface = picture(CAIRO_FORMAT_RGB24);
  cairo_surface_t* untouched = picture(CAIRO_FORMAT_RGB24);
  // Columns 10 to 39 lie inside the region's bounds but outside the region, so clipping to the
  // bounds alone would fail here.
  const CRegion clip = clipOf({{0, 0, 10, 64}, {40, 0, 50, 64}});
  {
    CDrawContext context(surface);
    context.setClipRegion(clip, {0, 0, kSize, kSize});
    context.setFrameColor({0, 255, 0, 255});
    context.moveTo({0, 32});
    // The end point at x = 63 is outside the clip, so this test does not settle whether a line
    // includes its last pixel.
    context.lineTo({63, 32});
  }
  cairo_surface_flush(surface);
  const auto at = [&](cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                             y * cairo_image_surface_get_stride(s))[x] &
           0xffffffu;
  };
  for (int x = 0; x < kSize; ++x) {
    const bool inside = x < 10 || (x >= 40 && x < 50);
    if (inside)
      EXPECT_EQ(at(surface, x, 32), 0x00ff00u) << x;
    else
      EXPECT_EQ(at(surface, x, 32), at(untouched, x, 32)) << x;
  }
  cairo_surface_destroy(surface);
  cairo_surface_destroy(untouched);
}

TEST(RegionTest, KeepsTheUnionAsSeparateRectangles) {
  CRegion region;
  EXPECT_TRUE(region.isEmpty());
  EXPECT_EQ(region.bounds(), CRect{});
  region.add({0, 0, 10, 10});
  region.add({5, 5, 15, 15});  // overlaps by 25 pixels
  region.add({20, 0, 20, 10});  // empty
  // 100 + 100 - 25: the shared pixels count once and the empty rectangle adds nothing.
  EXPECT_EQ(region.area(), 175u);
  EXPECT_EQ(region.bounds(), (CRect{0, 0, 15, 15}));
  EXPECT_TRUE(region.intersects({9, 9, 12, 12}));
  // Inside the bounds, yet in neither square: the first ends at x = 10 and the second starts at y
  // = 5.
  EXPECT_FALSE(region.intersects({11, 0, 14, 4}));
  EXPECT_TRUE(region.contains({14, 14}));
  EXPECT_FALSE(region.contains({14, 2}));
  EXPECT_EQ(region.intersection({0, 0, 6, 6}).area(), 36u);
  // Two checks together show that no pixel is held twice: the rectangles' own areas add up to 175,
  // and no pair of them overlaps.
  uint64_t sum = 0;
  for (int32_t i = 0; i < region.rectangleCount(); ++i) {
    const CRect r = region.rectangle(i);
    sum += static_cast<uint64_t>(r.width() * r.height());
    for (int32_t j = 0; j < i; ++j) EXPECT_TRUE(r.intersection(region.rectangle(j)).isEmpty());
  }
  EXPECT_EQ(sum, 175u);
  region.clear();
  EXPECT_TRUE(region.isEmpty());
}

TEST(RegionTest, ManyOverlappingRectanglesCoverTheirPixelsOnce) {
  // A fixed seed gives the same rectangles on every run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  uint32_t seed = 99;
  const auto next = [&](int32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  bool covered[kSize][kSize] = {};
  CRegion region;
  for (int n = 0; n < 40; ++n) {
    const int32_t left = next(kSize), top = next(kSize);
    const CRect rect{left, top, left + 1 + next(24), top + 1 + next(24)};
    // Sides are 1 to 24 pixels long, so a rectangle may pass the edge: left 60 and width 24 reach
    // 84 and are cut at 64. The grid is filled up to the same limit.
    region.add(rect.intersection({0, 0, kSize, kSize}));
    for (int32_t y = rect.top; y < std::min(rect.bottom, kSize); ++y)
      for (int32_t x = rect.left; x < std::min(rect.right, kSize); ++x) covered[y][x] = true;
  }
  uint64_t count = 0;
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      count += covered[y][x] ? 1 : 0;
      ASSERT_EQ(region.contains({x, y}), covered[y][x]) << x << ", " << y;
    }
  EXPECT_EQ(region.area(), count);
  for (int32_t i = 0; i < region.rectangleCount(); ++i)
    for (int32_t j = 0; j < i; ++j)
      ASSERT_TRUE(region.rectangle(i).intersection(region.rectangle(j)).isEmpty()) << i << ", " << j;
  const CRect window{10, 20, 40, 30};
  const CRegion inside = region.intersection(window);
  // The window cuts through stored rectangles, and the grid gives the expected area without
  // relying on CRegion.
  uint64_t insideCount = 0;
  for (int32_t y = window.top; y < window.bottom; ++y)
    for (int32_t x = window.left; x < window.right; ++x) insideCount += covered[y][x] ? 1 : 0;
  EXPECT_EQ(inside.area(), insideCount);
}

}  // namespace
