// Opaque RGB pictures as the skin stores them, and their way from the cairo
// surfaces they are painted on.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "resources/skin_layout.h"

namespace skin {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent ARGB surface to paint a picture on, and a context for it.
Surface makeSurface(int width, int height);
Context makeContext(const Surface& surface);

// 8-bit RGB, rows top to bottom without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h) * 3) {}
  uint8_t* pixel(int x, int y) { return &rgb[static_cast<std::size_t>(y * width + x) * 3]; }
  const uint8_t* pixel(int x, int y) const {
    return &rgb[static_cast<std::size_t>(y * width + x) * 3];
  }
  bool isKey(int x, int y) const;
};

// The part of `image` under `box`.
Image crop(const Image& image, const Box& box);

// Lays a painted surface over `under` (same size). With `keyed`, pixels the
// painting left fully transparent become the transparent colour; every other
// pixel is the painting composited over `under`, so antialiased edges blend
// into the panel the picture will stand on. A composited pixel that happens
// to equal the transparent colour is moved off it by one step of green.
Image composite(const Image& under, cairo_surface_t* painting, bool keyed);

// The images one above the other, the first at the top.
Image stack(const std::vector<Image>& images);

// An opaque copy of a painted surface (its transparent parts black).
Image toImage(cairo_surface_t* painting);

// A surface showing `image`, for painting over it.
Surface toSurface(const Image& image);

}  // namespace skin
