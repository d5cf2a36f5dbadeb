// The skin's 50 bitmaps painted for one scale other than 1 (scale 1 is the
// embedded skin), as the toolkit's image surfaces, made once and kept. Painting
// takes some tens of milliseconds at scale 2, on the GUI thread where the
// editor first asks for the scale; never on the audio thread.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class ScaledSkin {
 public:
  explicit ScaledSkin(double scale);
  ~ScaledSkin();
  ScaledSkin(const ScaledSkin&) = delete;
  ScaledSkin& operator=(const ScaledSkin&) = delete;

  double getScale() const { return scale; }
  // Bitmap id's picture (ARGB32, opaque but for the transparent colour's
  // pixels), or null for a number the skin has not.
  cairo_surface_t* picture(int32_t id) const;
  // The memory the pictures take.
  std::size_t bytes() const;

 private:
  struct Picture {
    int32_t id;
    cairo_surface_t* surface;
  };
  double scale;
  std::vector<Picture> pictures;
};
