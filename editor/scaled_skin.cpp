/*
 * Paints the skin at one scale in the constructor, keeps a cairo surface for each bitmap and drops
 * its references in the destructor; lookups search the list by number.
 */
#include "editor/scaled_skin.h"

#include "resources/skin_bitmaps.h"

ScaledSkin::ScaledSkin(double skinScale) : scale(skinScale) {
  // release() hands the surface over to pictures, so the destructor has to destroy it.
  for (const skin::SkinBitmap& bitmap : skin::renderSkin(scale))
    pictures.push_back({bitmap.id, skin::toSurface(bitmap.image).release()});
}

ScaledSkin::~ScaledSkin() {
  for (const Picture& p : pictures) cairo_surface_destroy(p.surface);
}

cairo_surface_t* ScaledSkin::picture(int32_t id) const {
  for (const Picture& p : pictures)
    if (p.id == id) return p.surface;
  return nullptr;
}

std::size_t ScaledSkin::bytes() const {
  std::size_t total = 0;
  for (const Picture& p : pictures)
    total += static_cast<std::size_t>(cairo_image_surface_get_stride(p.surface)) *
             static_cast<std::size_t>(cairo_image_surface_get_height(p.surface));
  return total;
}
