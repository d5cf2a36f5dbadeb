// A set of pixels in frame coordinates, kept as non-overlapping rectangles:
// the parts of a frame's picture to redraw and to show. GUI thread only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <utility>

#include "platform/gui/crect.h"

class CRegion {
 public:
  CRegion();
  ~CRegion();
  CRegion(const CRegion& other);
  CRegion& operator=(const CRegion& other);
  void swap(CRegion& other) noexcept { std::swap(region, other.region); }

  // Adds the rectangle's pixels; an empty rectangle adds nothing.
  void add(const CRect& rect);
  void add(const CRegion& other);
  void clear();

  bool isEmpty() const;
  // Whether any pixel of the rectangle is in the region.
  bool intersects(const CRect& rect) const;
  bool contains(CPoint point) const;
  // The smallest rectangle holding the region; empty for an empty region.
  CRect bounds() const;
  // The region's pixels inside the rectangle.
  CRegion intersection(const CRect& rect) const;
  // Keeps only the pixels inside the rectangle.
  void intersect(const CRect& rect);
  uint64_t area() const;

  // The non-overlapping rectangles that make up the region, 0..count-1.
  int32_t rectangleCount() const;
  CRect rectangle(int32_t i) const;

 private:
  cairo_region_t* region;
};
