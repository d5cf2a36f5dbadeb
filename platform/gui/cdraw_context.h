// Drawing operations of the GUI toolkit on the frame's picture. Every
// operation is clipped to the clip the frame sets for the view being drawn:
// the view's rectangle, or the part of it the frame redraws. GUI thread only.
//
// Pixel rules: a point (x, y) is the pixel whose top-left corner it is; a
// filled rectangle covers its columns left..right-1 and rows top..bottom-1;
// lines are one pixel wide, without antialiasing, and include both end
// points, so polylines have no gaps.
#pragma once

#include <cairo.h>

#include "platform/gui/ccolor.h"
#include "platform/gui/crect.h"
#include "platform/gui/cregion.h"

class CDrawContext {
 public:
  // Draws into an image surface (ARGB32 or RGB24) the caller owns.
  explicit CDrawContext(cairo_surface_t* picture);
  ~CDrawContext();

  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  void setClipRect(const CRect& clip);
  // Clips to the region's pixels.
  void setClipRegion(const CRegion& clip);
  // The smallest rectangle holding the clip.
  const CRect& getClipRect() const { return clipRect; }

  void setFillColor(CColor color) { fillColor = color; }
  void setFrameColor(CColor color) { frameColor = color; }

  // Fills the rectangle with the fill colour.
  void drawRect(const CRect& rect);
  // Moves the pen without drawing.
  void moveTo(CPoint where) { pen = where; }
  // Draws a line in the frame colour from the pen to the point, which becomes
  // the new pen position.
  void lineTo(CPoint where);
  void drawPoint(CPoint where, CColor color);

  // For bitmaps and text; the clip is already applied.
  cairo_t* getCairo() { return cr; }

 private:
  void plot(int32_t x, int32_t y, uint32_t premultiplied, uint8_t alpha);

  cairo_surface_t* picture;
  cairo_t* cr;
  unsigned char* pixels;
  int stride;
  CRect bounds;
  CRect clipRect;
  // Set when the clip is more than its bounding rectangle.
  bool clipIsRegion = false;
  CRegion clipRegion;
  CColor fillColor = kWhiteCColor;
  CColor frameColor = kBlackCColor;
  CPoint pen;
};
