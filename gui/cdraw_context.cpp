/*
 * Paints opaque rectangles, images, points and lines by writing the picture's memory directly, and
 * uses cairo for text and translucent fills. Both routes share one surface, so two flags track
 * them: getCairo marks the surface dirty after direct writes, beginDirect flushes cairo before
 * them, and flush settles what remains. The clip is kept here and handed to cairo only when
 * getCairo is next called.
 */
#include "gui/cdraw_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Source over on premultiplied pixels, channel by channel, with the same
// rounding as the image compositor cairo uses (pixman), so that a picture
// drawn here equals one cairo would paint.
uint32_t over(uint32_t source, uint32_t destination) {
  const uint32_t alpha = source >> 24;
  if (alpha == 255) return source;
  if (alpha == 0) return destination;
  const uint32_t keep = 255u - alpha;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Adding 128 and folding the high byte back in divides by 255 with rounding: 200 under alpha
    // 128 gives 200 * 127 + 128 = 25528, plus 99 is 25627, and the shift leaves 100.
    const uint32_t t = ((destination >> shift) & 0xffu) * keep + 0x80u;
    const uint32_t kept = (t + (t >> 8)) >> 8;
    result |= std::min(255u, ((source >> shift) & 0xffu) + kept) << shift;
  }
  return result;
}

// Adding 127 before dividing rounds to the nearest: channel 200 at alpha 128 gives 25727 / 255 =
// 100.
uint32_t premultiply(CColor c) {
  const auto scale = [&](uint8_t channel) { return (uint32_t{channel} * c.alpha + 127) / 255; };
  return (uint32_t{c.alpha} << 24) | (scale(c.red) << 16) | (scale(c.green) << 8) | scale(c.blue);
}

void setSource(cairo_t* cr, CColor c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

}  // namespace

// The surface must outlive this object, since pixels points into its memory. clipRect copies
// bounds, so bounds has to stay declared before it.
CDrawContext::CDrawContext(cairo_surface_t* target)
    : picture(target),
      cr(cairo_create(target)),
      pixels(cairo_image_surface_get_data(target)),
      stride(cairo_image_surface_get_stride(target)),
      bounds{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)},
      clipRect(bounds) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

CDrawContext::~CDrawContext() { cairo_destroy(cr); }

// Cutting the clip to the picture is what keeps direct writes inside its memory; the drawing
// methods check no other limit.
void CDrawContext::setClipRect(const CRect& clip) {
  clipRect = clip.intersection(bounds);
  clipIsRegion = false;
  cairoClipStale = true;
}

void CDrawContext::setClipRegion(const CRegion& clip, const CRect& within) {
  // Mostly the rectangle meets one part of the region: a rectangle clip.
  const CRect area = within.intersection(bounds);
  CRect only;
  int32_t parts = 0;
  // Stops at the second part, since two already call for the region. With no part the clip becomes
  // the default rectangle, and nothing is drawn.
  for (int32_t i = 0; i < clip.rectangleCount() && parts < 2; ++i) {
    const CRect part = clip.rectangle(i).intersection(area);
    if (part.isEmpty()) continue;
    only = part;
    ++parts;
  }
  if (parts <= 1) {
    setClipRect(only);
    return;
  }
  clipRegion.clear();
  clipRegion.add(clip);
  clipRegion.intersect(area);
  clipRect = clipRegion.bounds();
  clipIsRegion = true;
  cairoClipStale = true;
}

cairo_t* CDrawContext::getCairo() {
  if (wroteDirectly) cairo_surface_mark_dirty(picture);
  wroteDirectly = false;
  // Set before the caller has drawn, as its use of the returned context is not seen here. Fetch
  // the context again after direct drawing instead of keeping it.
  cairoDrew = true;
  if (!cairoClipStale) return cr;
  cairoClipStale = false;
  // cairo_clip can only narrow the current clip, so the old one is dropped first. The region's
  // rectangles form one path, whose union becomes the clip.
  cairo_reset_clip(cr);
  if (clipIsRegion) {
    for (int32_t i = 0; i < clipRegion.rectangleCount(); ++i) {
      const CRect r = clipRegion.rectangle(i);
      cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    }
  } else {
    cairo_rectangle(cr, clipRect.left, clipRect.top, std::max(0, clipRect.width()),
                    std::max(0, clipRect.height()));
  }
  cairo_clip(cr);
  return cr;
}

void CDrawContext::flush() {
  if (cairoDrew) cairo_surface_flush(picture);
  if (wroteDirectly) cairo_surface_mark_dirty(picture);
  cairoDrew = false;
  wroteDirectly = false;
}

// Cairo may still hold back drawing; unflushed, it could land later on top of the pixels about to
// be written.
void CDrawContext::beginDirect() {
  if (cairoDrew) cairo_surface_flush(picture);
  cairoDrew = false;
}

template <typename Fill>
void CDrawContext::forEachClipped(const CRect& area, Fill&& fill) {
  const CRect inClip = area.intersection(clipRect);
  if (inClip.isEmpty()) return;
  beginDirect();
  if (clipIsRegion) {
    for (int32_t i = 0; i < clipRegion.rectangleCount(); ++i) {
      const CRect part = clipRegion.rectangle(i).intersection(inClip);
      if (!part.isEmpty()) fill(part);
    }
  } else {
    fill(inClip);
  }
  endDirect();
}

void CDrawContext::drawRect(const CRect& rect) {
  if (rect.isEmpty()) return;
  // Only a fully opaque fill can simply overwrite pixels; other alphas need blending, which cairo
  // does.
  if (fillColor.alpha != 255) {
    cairo_t* c = getCairo();
    setSource(c, fillColor);
    cairo_rectangle(c, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(c);
    return;
  }
  const uint32_t colour = premultiply(fillColor);
  forEachClipped(rect, [&](const CRect& part) {
    for (int32_t y = part.top; y < part.bottom; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
      std::fill(row + part.left, row + part.right, colour);
    }
  });
}

void CDrawContext::drawImage(const CImagePixels& image, const CRect& destination,
                             CPoint source) {
  if (image.data == nullptr) return;
  // Where the whole image would lie if its source point fell on the destination's corner. With
  // destination.left 10, source.x 4 and width 20 it spans 6 to 26, so x 10 reads column 4.
  // Intersecting with it keeps reads inside the image.
  const CRect placed{destination.left - source.x, destination.top - source.y,
                     destination.left - source.x + image.width,
                     destination.top - source.y + image.height};
  forEachClipped(destination.intersection(placed), [&](const CRect& part) {
    if (image.opaque) {
      const auto bytes = static_cast<std::size_t>(part.width()) * 4;
      for (int32_t y = part.top; y < part.bottom; ++y)
        std::memcpy(pixels + y * stride + part.left * 4,
                    image.data + (y - placed.top) * image.stride + (part.left - placed.left) * 4,
                    bytes);
      return;
    }
    for (int32_t y = part.top; y < part.bottom; ++y) {
      const auto* in =
          reinterpret_cast<const uint32_t*>(image.data + (y - placed.top) * image.stride) -
          placed.left;
      auto* out = reinterpret_cast<uint32_t*>(pixels + y * stride);
      for (int32_t x = part.left; x < part.right; ++x) out[x] = over(in[x], out[x]);
    }
  });
}

void CDrawContext::plot(int32_t x, int32_t y, uint32_t premultiplied, uint8_t alpha) {
  if (!clipRect.pointInside({x, y})) return;
  if (clipIsRegion && !clipRegion.contains({x, y})) return;
  auto* pixel = reinterpret_cast<uint32_t*>(pixels + y * stride) + x;
  if (alpha == 255) {
    *pixel = premultiplied;
    return;
  }
  // Source over, per channel, on premultiplied values.
  const uint32_t keep = 255u - alpha;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t over = (premultiplied >> shift) & 0xffu;
    const uint32_t under = (*pixel >> shift) & 0xffu;
    result |= std::min(255u, over + (under * keep + 127) / 255) << shift;
  }
  *pixel = result;
}

void CDrawContext::plotBlock(const CRect& block, uint32_t premultiplied, uint8_t alpha) {
  const CRect inClip = block.intersection(clipRect);
  if (inClip.isEmpty()) return;
  if (clipIsRegion || alpha != 255) {
    for (int32_t row = inClip.top; row < inClip.bottom; ++row)
      for (int32_t column = inClip.left; column < inClip.right; ++column)
        plot(column, row, premultiplied, alpha);
    return;
  }
  for (int32_t row = inClip.top; row < inClip.bottom; ++row) {
    auto* pixel = reinterpret_cast<uint32_t*>(pixels + row * stride);
    std::fill(pixel + inClip.left, pixel + inClip.right, premultiplied);
  }
}

void CDrawContext::lineTo(CPoint where) {
  const CPoint from = pen;
  pen = where;
  // A line wholly on one outer side of the clip cannot touch it.
  const int32_t reach = lineWidth - 1;
  // Squares grow right and down from their point, so reach counts only towards the left and top
  // edges: at width 3, a point at x 7 covers 7 to 9 and misses a clip starting at 10. The pen has
  // already moved, so the next segment still joins up.
  if ((from.x + reach < clipRect.left && where.x + reach < clipRect.left) ||
      (from.x >= clipRect.right && where.x >= clipRect.right) ||
      (from.y + reach < clipRect.top && where.y + reach < clipRect.top) ||
      (from.y >= clipRect.bottom && where.y >= clipRect.bottom))
    return;
  const uint32_t colour = premultiply(frameColor);
  beginDirect();
  // Bresenham, both end points included.
  int32_t x = from.x;
  int32_t y = from.y;
  const int32_t dx = std::abs(where.x - x);
  const int32_t dy = -std::abs(where.y - y);
  const int32_t stepX = x < where.x ? 1 : -1;
  const int32_t stepY = y < where.y ? 1 : -1;
  // dy is negative, and error decides which axes step. From (0,0) to (4,2) it starts at 4 - 2 = 2,
  // and the line goes on through (1,1), (2,1) and (3,2) to (4,2).
  int32_t error = dx + dy;
  const int32_t w = lineWidth;
  if (w > 1) plotBlock({x, y, x + w, y + w}, colour, frameColor.alpha);
  for (;;) {
    if (w == 1) plot(x, y, colour, frameColor.alpha);
    if (x == where.x && y == where.y) break;
    const int32_t twice = 2 * error;
    const bool alongX = twice >= dy;
    const bool alongY = twice <= dx;
    if (alongX) {
      error += dy;
      x += stepX;
    }
    if (alongY) {
      error += dx;
      y += stepY;
    }
    // A wide line's square moved by one pixel: only its new edges are new,
    // and only where the square meets the clip.
    if (w > 1 && (x + w <= clipRect.left || x >= clipRect.right || y + w <= clipRect.top ||
                  y >= clipRect.bottom))
      continue;
    // The leading side is painted: at width 3, a step right from x 5 to 6 adds column 8, a step
    // left to 4 adds column 4.
    if (w > 1 && alongX) {
      const int32_t column = stepX > 0 ? x + w - 1 : x;
      plotBlock({column, y, column + 1, y + w}, colour, frameColor.alpha);
    }
    if (w > 1 && alongY) {
      const int32_t row = stepY > 0 ? y + w - 1 : y;
      plotBlock({x, row, x + w, row + 1}, colour, frameColor.alpha);
    }
  }
  endDirect();
}

void CDrawContext::drawPoint(CPoint where, CColor color) {
  beginDirect();
  plotBlock({where.x, where.y, where.x + lineWidth, where.y + lineWidth}, premultiply(color),
            color.alpha);
  endDirect();
}
