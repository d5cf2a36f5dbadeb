/*
 * Translates between CRect's exclusive edges and cairo's origin and size, and leaves the set
 * arithmetic to cairo. Each object owns one cairo region, cloned on copy and destroyed with it.
 * Rectangles without area are handled before the conversion, because their width or height may be
 * negative.
 */
#include "gui/cregion.h"

namespace {

cairo_rectangle_int_t toCairo(const CRect& rect) {
  return {rect.left, rect.top, rect.width(), rect.height()};
}

CRect fromCairo(const cairo_rectangle_int_t& r) {
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

CRegion::CRegion() : region(cairo_region_create()) {}

CRegion::CRegion(const CRegion& other) : region(cairo_region_copy(other.region)) {}

CRegion& CRegion::operator=(const CRegion& other) {
  if (this != &other) {
    // Copied before the old region is destroyed, so the member points to a live region throughout.
    cairo_region_t* copy = cairo_region_copy(other.region);
    cairo_region_destroy(region);
    region = copy;
  }
  return *this;
}

CRegion::~CRegion() { cairo_region_destroy(region); }

void CRegion::add(const CRect& rect) {
  if (rect.isEmpty()) return;
  const cairo_rectangle_int_t r = toCairo(rect);
  cairo_region_union_rectangle(region, &r);
}

void CRegion::add(const CRegion& other) { cairo_region_union(region, other.region); }

void CRegion::clear() {
  // Intersecting with a rectangle of no size empties the region in place, without replacing the
  // object.
  const cairo_rectangle_int_t nothing{0, 0, 0, 0};
  cairo_region_intersect_rectangle(region, &nothing);
}

bool CRegion::intersects(const CRect& rect) const {
  if (rect.isEmpty()) return false;
  const cairo_rectangle_int_t r = toCairo(rect);
  // Cairo answers in, out or part; both in and part mean that some pixel is shared.
  return cairo_region_contains_rectangle(region, &r) != CAIRO_REGION_OVERLAP_OUT;
}

bool CRegion::contains(CPoint point) const {
  return cairo_region_contains_point(region, point.x, point.y) != 0;
}

CRect CRegion::bounds() const {
  if (isEmpty()) return {};
  cairo_rectangle_int_t r;
  cairo_region_get_extents(region, &r);
  return fromCairo(r);
}

CRegion CRegion::intersection(const CRect& rect) const {
  CRegion result(*this);
  result.intersect(rect);
  return result;
}

void CRegion::intersect(const CRect& rect) {
  // An empty rectangle cannot be skipped here as in add and subtract: keeping only its pixels must
  // leave nothing.
  const cairo_rectangle_int_t r =
      rect.isEmpty() ? cairo_rectangle_int_t{0, 0, 0, 0} : toCairo(rect);
  cairo_region_intersect_rectangle(region, &r);
}

void CRegion::subtract(const CRect& rect) {
  if (rect.isEmpty()) return;
  const cairo_rectangle_int_t r = toCairo(rect);
  cairo_region_subtract_rectangle(region, &r);
}

uint64_t CRegion::area() const {
  uint64_t pixels = 0;
  for (int32_t i = 0; i < rectangleCount(); ++i) {
    const CRect r = rectangle(i);
    // The rectangles do not overlap, so no pixel counts twice. Widening before the product
    // matters: 100000 by 100000 exceeds 32 bits.
    pixels += static_cast<uint64_t>(r.width()) * static_cast<uint64_t>(r.height());
  }
  return pixels;
}

CRect CRegion::rectangle(int32_t i) const {
  cairo_rectangle_int_t r;
  cairo_region_get_rectangle(region, i, &r);
  return fromCairo(r);
}
