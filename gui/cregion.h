// A set of pixels in frame coordinates, kept as non-overlapping rectangles:
// the parts of a frame's picture to redraw and to show. Made for the few
// rectangles an idle changes; its storage is kept when it is cleared, so a
// region reused from idle to idle does not allocate. GUI thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gui/crect.h"

class CRegion {
 public:
  void swap(CRegion& other) noexcept { parts.swap(other.parts); }

  // Adds the rectangle's pixels; an empty rectangle adds nothing.
  void add(const CRect& rect);
  void add(const CRegion& other);
  void clear() { parts.clear(); }

  bool isEmpty() const { return parts.empty(); }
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
  int32_t rectangleCount() const { return static_cast<int32_t>(parts.size()); }
  const CRect& rectangle(int32_t i) const { return parts[static_cast<std::size_t>(i)]; }

 private:
  std::vector<CRect> parts;
  // Working space of add, kept for its storage.
  std::vector<CRect> pieces;
  std::vector<CRect> cutPieces;
};
