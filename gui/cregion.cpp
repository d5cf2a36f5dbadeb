#include "gui/cregion.h"

#include <algorithm>

namespace {

// Appends to out what of piece lies outside cut: up to four rectangles, the
// bands above and below the overlap and the parts beside it.
void appendOutside(const CRect& piece, const CRect& cut, std::vector<CRect>& out) {
  const CRect overlap = piece.intersection(cut);
  if (overlap.isEmpty()) {
    out.push_back(piece);
    return;
  }
  if (piece.top < overlap.top) out.push_back({piece.left, piece.top, piece.right, overlap.top});
  if (overlap.bottom < piece.bottom)
    out.push_back({piece.left, overlap.bottom, piece.right, piece.bottom});
  if (piece.left < overlap.left)
    out.push_back({piece.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < piece.right)
    out.push_back({overlap.right, overlap.top, piece.right, overlap.bottom});
}

}  // namespace

void CRegion::add(const CRect& rect) {
  if (rect.isEmpty()) return;
  // Parts inside the new rectangle go; the rectangle is cut around the rest.
  std::erase_if(parts, [&](const CRect& part) { return part.intersection(rect) == part; });
  pieces.assign(1, rect);
  for (const CRect& part : parts) {
    if (part.intersection(rect).isEmpty()) continue;
    cutPieces.clear();
    for (const CRect& piece : pieces) appendOutside(piece, part, cutPieces);
    pieces.swap(cutPieces);
    if (pieces.empty()) return;
  }
  parts.insert(parts.end(), pieces.begin(), pieces.end());
}

void CRegion::add(const CRegion& other) {
  for (const CRect& part : other.parts) add(part);
}

bool CRegion::intersects(const CRect& rect) const {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const CRect& part) { return !part.intersection(rect).isEmpty(); });
}

bool CRegion::contains(CPoint point) const {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const CRect& part) { return part.pointInside(point); });
}

CRect CRegion::bounds() const {
  CRect all;
  for (const CRect& part : parts) all = all.unite(part);
  return all;
}

CRegion CRegion::intersection(const CRect& rect) const {
  CRegion result(*this);
  result.intersect(rect);
  return result;
}

void CRegion::intersect(const CRect& rect) {
  for (CRect& part : parts) part = part.intersection(rect);
  std::erase_if(parts, [](const CRect& part) { return part.isEmpty(); });
}

uint64_t CRegion::area() const {
  uint64_t pixels = 0;
  for (const CRect& part : parts)
    pixels += static_cast<uint64_t>(part.width()) * static_cast<uint64_t>(part.height());
  return pixels;
}
