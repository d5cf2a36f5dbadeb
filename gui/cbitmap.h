// A picture found by resource number, in PNG data that the product hands the
// toolkit through its resource lookup (the toolkit has no pictures of its own).
// Reference counted: the creator holds the first reference, every control that
// draws the bitmap takes its own with remember, and forget drops one; the last
// forget deletes it. GUI thread only (and the thread that creates the editor).
//
// The size is read from the PNG header at construction; the pixels are decoded
// when first needed. So an effect that is only created (as hosts do when they
// scan plug-ins) never starts cairo for its editor's background.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "gui/ccolor.h"
#include "gui/cdraw_context.h"
#include "gui/crect.h"

// The PNG data of a resource: bytes that stay valid and unchanged for as long
// as the process runs, or null for a number that has no picture.
struct CResourceData {
  const unsigned char* png = nullptr;
  std::size_t size = 0;
};
using CResourceLookup = CResourceData (*)(int32_t resourceId);

class CBitmap {
 public:
  // Where every bitmap made from now on finds its data. The product installs
  // it before it makes its first bitmap; without one every bitmap is empty.
  // Any thread.
  static void setResourceLookup(CResourceLookup lookup);

  // A resource number the lookup does not know, or data that is no PNG, gives
  // an empty bitmap of size 0 x 0 that draws nothing.
  explicit CBitmap(int32_t resourceId);
  // A picture already drawn: an ARGB32 image surface, of which the bitmap
  // takes a reference. Null or another kind of surface gives an empty bitmap.
  explicit CBitmap(cairo_surface_t* picture);

  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  void remember() { ++references; }
  void forget();

  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }

  // From now on pixels of exactly this red, green and blue (opaque in the
  // picture) are drawn fully transparent. The colour's own alpha is not compared.
  void setTransparentColor(CColor color);

  // Draws the part of the bitmap that starts at source into destination
  // (frame coordinates), clipped by the context.
  void draw(CDrawContext* context, const CRect& destination, CPoint source = {}) const;

  // The picture as drawn (transparency applied): a premultiplied ARGB32 image,
  // or null for an empty bitmap or data that does not decode.
  cairo_surface_t* getSurface() const;
  // Its pixels, without data when there is no picture.
  const CImagePixels& getPixels() const;
  // Whether it covers its whole rectangle: a picture without any transparent
  // pixel.
  bool isOpaque() const { return getPixels().opaque; }

 private:
  ~CBitmap();
  void decode() const;
  void applyTransparency() const;

  int32_t references = 1;
  int32_t width = 0;
  int32_t height = 0;
  CResourceData resource;
  bool transparent = false;
  CColor transparentColor;
  // Made on first use.
  mutable bool decodeTried = false;
  mutable cairo_surface_t* decoded = nullptr;
  mutable cairo_surface_t* shown = nullptr;
  mutable CImagePixels shownPixels;
};
