// Reading pixels of the frame's picture and of bitmaps in tests.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <ostream>

#include "gui/ccolor.h"

// The colour of pixel (x, y) of an RGB24 or ARGB32 image. ARGB32 values are
// premultiplied, which leaves opaque pixels (the only ones compared) as they are.
inline CColor pixelOf(cairo_surface_t* image, int32_t x, int32_t y) {
  cairo_surface_flush(image);
  const unsigned char* row =
      cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  const bool hasAlpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
          hasAlpha ? static_cast<uint8_t>(p >> 24) : uint8_t{255}};
}

inline std::ostream& operator<<(std::ostream& out, const CColor& c) {
  return out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ", "
             << int{c.alpha} << ")";
}

// Opaque colours compare by red, green and blue.
inline bool sameColour(CColor a, CColor b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
