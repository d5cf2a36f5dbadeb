// A set of pixels in frame coordinates: the parts of a frame's picture to
// redraw and to show. A thin face over cairo's region (pixman's banded
// rectangles), in the toolkit's rectangle type. GUI thread only.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "gui/crect.h"

class CRegion {
 public:
  CRegion();
  CRegion(const CRegion& other);
  CRegion& operator=(const CRegion& other);
  ~CRegion();

  void swap(CRegion& other) noexcept {
    cairo_region_t* mine = region;
    region = other.region;
    other.region = mine;
  }

  // Adds the rectangle's pixels; an empty rectangle adds nothing.
  void add(const CRect& rect);
  void add(const CRegion& other);
  void clear();

  bool isEmpty() const { return cairo_region_is_empty(region) != 0; }
  // Whether any pixel of the rectangle is in the region.
  bool intersects(const CRect& rect) const;
  bool contains(CPoint point) const;
  // The smallest rectangle holding the region; empty for an empty region.
  CRect bounds() const;
  // The region's pixels inside the rectangle.
  CRegion intersection(const CRect& rect) const;
  // Keeps only the pixels inside the rectangle.
  void intersect(const CRect& rect);
  // Takes the rectangle's pixels out.
  void subtract(const CRect& rect);
  uint64_t area() const;

  // The non-overlapping rectangles that make up the region, 0..count-1.
  int32_t rectangleCount() const { return cairo_region_num_rectangles(region); }
  CRect rectangle(int32_t i) const;

 private:
  cairo_region_t* region;
};
