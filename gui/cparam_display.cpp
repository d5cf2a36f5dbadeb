/*
 * Shows its value as one line of text over an optional background. draw gets the string from
 * getText, measures it to place it in the rectangle, and paints it through cairo, so the context's
 * clip applies.
 */
#include "gui/cparam_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/cbitmap.h"
#include "gui/cdraw_context.h"
#include "gui/text_font.h"

namespace {

// Pixel sizes of the standard font numbers 0..6 (3, the usual one, is the
// 12-point face); other numbers get that one too.
double fontSize(int32_t font) {
  constexpr double kSizes[] = {12.0, 18.0, 14.0, 12.0, 10.0, 9.0, 8.0};
  return (font >= 0 && font < 7) ? kSizes[font] : 12.0;
}

void setSource(cairo_t* cr, CColor c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

}  // namespace

CParamDisplay::CParamDisplay(const CRect& rect, CBitmap* bitmap, int32_t displayStyle)
    : CControl(rect, nullptr, 0, bitmap), style(displayStyle) {}

// A converter is given no buffer size and must stay within kParamDisplayTextBytes; snprintf cuts
// longer text off.
void CParamDisplay::getText(char* text) const {
  if (stringConvert)
    stringConvert(value, text);
  else
    std::snprintf(text, kParamDisplayTextBytes, "%2.2f", static_cast<double>(value));
}

void CParamDisplay::draw(CDrawContext* context) {
  if (background) background->draw(context, size);

  char text[kParamDisplayTextBytes] = {};
  getText(text);
  const TextStyle face{fontSize(font) * textScale};
  const double width = textWidth(text, face);
  const double inset = 2.0 * textScale;
  const double shadowOffset = std::max(1.0, std::round(textScale));
  double x = size.left + inset;
  if (horiAlign == kCenterText) x = size.left + (size.width() - width) / 2.0;
  if (horiAlign == kRightText) x = size.right - inset - width;
  x = std::round(x);
  // Centres the capitals vertically: with top 0, height 20 and cap height 8 the baseline is 14,
  // leaving 6 pixels above and below.
  const double baseline = std::round(size.top + (size.height() + textCapHeight(face)) / 2.0);

  // Fetched before cairo_save, so that a clip set by getCairo outlives cairo_restore.
  cairo_t* cr = context->getCairo();
  cairo_save(cr);
  if (style & kShadowText) {
    setSource(cr, shadowColor);
    drawText(cr, text, x + shadowOffset, baseline + shadowOffset, face);
  }
  setSource(cr, fontColor);
  drawText(cr, text, x, baseline, face);
  cairo_restore(cr);
  setDirty(false);
}
