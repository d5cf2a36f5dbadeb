// The embedded skin as the toolkit reads it: which bitmaps exist, that each
// decodes, where the transparent colour may appear, and that the states of a
// control look different.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "resources/embedded_resources.h"

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Reader {
  const EmbeddedResource* resource;
  std::size_t position = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<Reader*>(closure);
  if (length > reader->resource->size - reader->position) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->resource->png + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

Surface decode(int32_t id) {
  const EmbeddedResource* resource = findEmbeddedResource(id);
  if (resource == nullptr) return nullptr;
  Reader reader{resource};
  Surface surface(cairo_image_surface_create_from_png_stream(readPng, &reader));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  return surface;
}

// Opaque pixel (x, y) as 0xRRGGBB.
uint32_t pixel(cairo_surface_t* surface, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffffu;
}

constexpr uint32_t kTransparentColour = 0x00ffff;  // red 0, green 255, blue 255

std::vector<int32_t> skinIds() {
  std::vector<int32_t> ids;
  for (int32_t id = 128; id <= 178; ++id)
    if (id != 176) ids.push_back(id);
  return ids;
}

bool getsTransparentColour(int32_t id) {
  return (id >= 129 && id <= 136) || (id >= 138 && id <= 145) || (id >= 166 && id <= 170) ||
         id == 173;
}

TEST(SkinResources, HoldsExactlyTheFiftyBitmaps) {
  for (int32_t id : skinIds()) {
    const EmbeddedResource* resource = findEmbeddedResource(id);
    ASSERT_NE(resource, nullptr) << id;
    EXPECT_EQ(resource->id, id);
    EXPECT_GT(resource->size, 0u) << id;
  }
  for (int32_t id : {176, 127, 179, 0, -1, 1000})
    EXPECT_EQ(findEmbeddedResource(id), nullptr) << id;
}

TEST(SkinResources, EveryBitmapDecodesOpaque) {
  for (int32_t id : skinIds()) {
    const Surface surface = decode(id);
    ASSERT_NE(surface, nullptr) << id;
    EXPECT_GT(cairo_image_surface_get_width(surface.get()), 0) << id;
    EXPECT_GT(cairo_image_surface_get_height(surface.get()), 0) << id;
    EXPECT_EQ(cairo_image_surface_get_format(surface.get()), CAIRO_FORMAT_RGB24)
        << id << ": transparency comes from the transparent colour alone";
  }
}

// A picture the editor gives no transparent colour must not contain it, and a
// keyed picture uses it only for what the panel shows through: the switches'
// label areas and the corners of handles and keys, never a whole picture.
TEST(SkinResources, TransparentColourOnlyWhereTheEditorKeysIt) {
  for (int32_t id : skinIds()) {
    const Surface surface = decode(id);
    ASSERT_NE(surface, nullptr) << id;
    const int w = cairo_image_surface_get_width(surface.get());
    const int h = cairo_image_surface_get_height(surface.get());
    int keyed = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) keyed += pixel(surface.get(), x, y) == kTransparentColour;
    if (getsTransparentColour(id))
      EXPECT_LT(keyed, w * h) << id;
    else
      EXPECT_EQ(keyed, 0) << id;
  }
}

// Off and on, or every switch position, must be told apart at a glance.
TEST(SkinResources, StatesOfAControlDiffer) {
  const struct {
    int32_t id;
    int images;
  } stacks[] = {{129, 2}, {130, 2}, {131, 2}, {132, 2}, {133, 2}, {134, 2}, {135, 2},
                {136, 2}, {137, 2}, {138, 2}, {139, 3}, {140, 3}, {141, 6}, {142, 6},
                {143, 2}, {144, 2}, {171, 2}, {172, 2}, {173, 5}, {177, 2}, {178, 2}};
  for (const auto& s : stacks) {
    const Surface surface = decode(s.id);
    ASSERT_NE(surface, nullptr) << s.id;
    const int w = cairo_image_surface_get_width(surface.get());
    const int h = cairo_image_surface_get_height(surface.get()) / s.images;
    for (int a = 0; a < s.images; ++a)
      for (int b = a + 1; b < s.images; ++b) {
        int differing = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            differing += pixel(surface.get(), x, a * h + y) != pixel(surface.get(), x, b * h + y);
        EXPECT_GE(differing, 8) << s.id << ": images " << a << " and " << b;
      }
  }
  for (const auto& [lit, unlit] : {std::pair{162, 163}, std::pair{164, 165}, std::pair{174, 175}}) {
    const Surface on = decode(lit);
    const Surface off = decode(unlit);
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_NE(pixel(on.get(), 5, cairo_image_surface_get_height(on.get()) - 3),
              pixel(off.get(), 5, cairo_image_surface_get_height(off.get()) - 3))
        << lit << " and " << unlit;
  }
}

// Around the square the curve view paints, (227, 47) to (329, 149), the
// background keeps a black frame, so the view sits in a dark window.
TEST(SkinResources, BackgroundFramesTheCurveViewInBlack) {
  const Surface background = decode(128);
  ASSERT_NE(background, nullptr);
  for (int y = 47; y < 149; ++y) {
    EXPECT_EQ(pixel(background.get(), 226, y), 0u) << "left, row " << y;
    EXPECT_EQ(pixel(background.get(), 329, y), 0u) << "right, row " << y;
  }
  for (int x = 226; x < 330; ++x) {
    EXPECT_EQ(pixel(background.get(), x, 46), 0u) << "top, column " << x;
    EXPECT_EQ(pixel(background.get(), x, 149), 0u) << "bottom, column " << x;
  }
}

}  // namespace
