// Window geometry of the GUI toolkit: integer pixel points and rectangles in
// frame coordinates (origin at the editor's top-left corner, y downwards).
#pragma once

#include <algorithm>
#include <cstdint>

struct CPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const CPoint&, const CPoint&) = default;
};

// Right and bottom are exclusive: the rectangle covers the pixel columns
// left..right-1 and the rows top..bottom-1.
struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool pointInside(CPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  CRect intersection(const CRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  // The smallest rectangle holding both; an empty side counts as nothing.
  CRect unite(const CRect& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }

  friend bool operator==(const CRect&, const CRect&) = default;
};
