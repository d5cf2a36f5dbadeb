/*
 * Converts between cairo's 32-bit premultiplied pixels, whose rows may be padded, and tightly
 * packed RGB images. composite is the way out of cairo and toSurface the way back in; toImage is
 * composite over black. crop and stack copy whole rows or whole images at once, which works only
 * because Image rows have no padding.
 */
#include "resources/skin_image.h"

#include <cstring>

#include "resources/skin_palette.h"

namespace skin {

Surface makeSurface(int width, int height) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Context makeContext(const Surface& surface) { return Context(cairo_create(surface.get())); }

bool Image::isKey(int x, int y) const {
  const uint8_t* p = pixel(x, y);
  return p[0] == kKeyRed && p[1] == kKeyGreen && p[2] == kKeyBlue;
}

// The box must lie inside the image, as nothing is clipped here.
Image crop(const Image& image, const Box& box) {
  Image part(box.width(), box.height());
  for (int y = 0; y < part.height; ++y)
    std::memcpy(part.pixel(0, y), image.pixel(box.left, box.top + y),
                static_cast<std::size_t>(part.width) * 3);
  return part;
}

namespace {

uint8_t channel(uint32_t argb, int shift) { return static_cast<uint8_t>((argb >> shift) & 0xffu); }

// Premultiplied source over an opaque destination, rounded to nearest.
uint8_t over(uint8_t source, uint8_t alpha, uint8_t destination) {
  // The source already carries its alpha, so only the destination is weighted. Source 128, alpha
  // 128 over 100 gives 32640 + 12700 = 45340, and (45340 + 127) / 255 = 178.
  const int value = source * 255 + destination * (255 - alpha);
  return static_cast<uint8_t>((value + 127) / 255);
}

}  // namespace

Image composite(const Image& under, cairo_surface_t* painting, bool keyed) {
  // Cairo may still hold pending drawing; it must be flushed before the pixels are read directly.
  cairo_surface_flush(painting);
  const unsigned char* data = cairo_image_surface_get_data(painting);
  const int stride = cairo_image_surface_get_stride(painting);
  Image result = under;
  for (int y = 0; y < result.height; ++y) {
    // Pixels are native-endian words, so taking channels by shifting works on any byte order.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < result.width; ++x) {
      const uint32_t argb = row[x];
      const uint8_t alpha = channel(argb, 24);
      uint8_t* out = result.pixel(x, y);
      if (keyed && alpha == 0) {
        out[0] = kKeyRed;
        out[1] = kKeyGreen;
        out[2] = kKeyBlue;
        continue;
      }
      out[0] = over(channel(argb, 16), alpha, out[0]);
      out[1] = over(channel(argb, 8), alpha, out[1]);
      out[2] = over(channel(argb, 0), alpha, out[2]);
      // Runs for unkeyed pictures too, so no composited pixel ever equals the transparent colour.
      if (result.isKey(x, y)) out[1] = kKeyGreen - 1;
    }
  }
  return result;
}

// All images must share the first one's width. An empty list gives an empty image.
Image stack(const std::vector<Image>& images) {
  int height = 0;
  for (const Image& image : images) height += image.height;
  Image result(images.empty() ? 0 : images.front().width, height);
  int top = 0;
  for (const Image& image : images) {
    std::memcpy(result.pixel(0, top), image.rgb.data(), image.rgb.size());
    top += image.height;
  }
  return result;
}

Image toImage(cairo_surface_t* painting) {
  const int width = cairo_image_surface_get_width(painting);
  const int height = cairo_image_surface_get_height(painting);
  Image black(width, height);
  return composite(black, painting, false);
}

Surface toSurface(const Image& image) {
  Surface surface = makeSurface(image.width, image.height);
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.pixel(x, y);
      // With full alpha, premultiplied and plain values are the same, so the channels go in
      // unchanged.
      row[x] = 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
    }
  }
  // Tells cairo that the pixels were changed behind its back, so that it drops anything it cached.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace skin
