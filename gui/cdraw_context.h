// Drawing operations of the GUI toolkit on the frame's picture. Every
// operation is clipped to the clip the frame sets for the view being drawn:
// the view's rectangle, or the part of it the frame redraws. GUI thread only.
//
// Pixel rules: a point (x, y) is the pixel whose top-left corner it is; a
// filled rectangle covers its columns left..right-1 and rows top..bottom-1;
// lines are one pixel wide (or as wide as setLineWidth says: each point of the
// line is then the top-left pixel of a square of that size), without
// antialiasing, and include both end points, so polylines have no gaps.
#pragma once

#include <cairo.h>

#include <algorithm>

#include "gui/ccolor.h"
#include "gui/crect.h"
#include "gui/cregion.h"

// Pixels of a premultiplied ARGB32 image, read in place: rows of width
// pixels, each row stride bytes after the one before.
struct CImagePixels {
  const unsigned char* data = nullptr;
  int32_t stride = 0;
  int32_t width = 0;
  int32_t height = 0;
  // Every pixel's alpha is 255, so drawing the image is copying it.
  bool opaque = false;
};

class CDrawContext {
 public:
  // Draws into an image surface (ARGB32 or RGB24) the caller owns.
  explicit CDrawContext(cairo_surface_t* picture);
  ~CDrawContext();

  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  void setClipRect(const CRect& clip);
  // Clips to the region's pixels inside the rectangle.
  void setClipRegion(const CRegion& clip, const CRect& within);
  // The smallest rectangle holding the clip.
  const CRect& getClipRect() const { return clipRect; }

  void setFillColor(CColor color) { fillColor = color; }
  void setFrameColor(CColor color) { frameColor = color; }
  // Pixels across of lines and points, 1 (the default) or more.
  void setLineWidth(int32_t width) { lineWidth = std::max(1, width); }

  // Fills the rectangle with the fill colour.
  void drawRect(const CRect& rect);
  // Draws the part of the image that starts at source into destination,
  // source over, unscaled, with the rounding of cairo's compositor.
  void drawImage(const CImagePixels& image, const CRect& destination, CPoint source);
  // Moves the pen without drawing.
  void moveTo(CPoint where) { pen = where; }
  // Draws a line in the frame colour from the pen to the point, which becomes
  // the new pen position.
  void lineTo(CPoint where);
  void drawPoint(CPoint where, CColor color);

  // For text and other drawing of cairo's; the clip is applied to it.
  cairo_t* getCairo();
  // Most drawing writes the picture's memory directly; this hands what was
  // drawn to the picture's other readers (cairo, the window). Call it when
  // done drawing.
  void flush();

 private:
  void plot(int32_t x, int32_t y, uint32_t premultiplied, uint8_t alpha);
  // The pixels of the block inside the clip.
  void plotBlock(const CRect& block, uint32_t premultiplied, uint8_t alpha);
  // Around writing the picture's memory directly.
  void beginDirect();
  void endDirect() { wroteDirectly = true; }
  // Calls fill with each part of the area inside the clip, the picture ready
  // to be written directly.
  template <typename Fill>
  void forEachClipped(const CRect& area, Fill&& fill);

  cairo_surface_t* picture;
  cairo_t* cr;
  unsigned char* pixels;
  int stride;
  CRect bounds;
  CRect clipRect;
  // Set when the clip is more than its bounding rectangle.
  bool clipIsRegion = false;
  CRegion clipRegion;
  // Whether cairo's clip still has to be made the same as ours.
  bool cairoClipStale = true;
  // Whether cairo drew since the last direct write (and may have work to
  // flush), and whether the memory was written since cairo last drew.
  bool cairoDrew = false;
  bool wroteDirectly = false;
  CColor fillColor = kWhiteCColor;
  CColor frameColor = kBlackCColor;
  int32_t lineWidth = 1;
  CPoint pen;
};
