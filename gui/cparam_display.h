// A text display of a value: the background bitmap and, over it, the text a
// converter makes of the value (without one, the value with two decimals).
// The value is shown as given, not limited to 0..1.
#pragma once

#include <cstddef>

#include "gui/ccolor.h"
#include "gui/ccontrol.h"

// Writes the text for a value into a buffer of kParamDisplayTextBytes.
using CParamDisplayConvert = void (*)(float value, char* text);
constexpr std::size_t kParamDisplayTextBytes = 256;

enum CParamDisplayStyle : int32_t {
  // The text is drawn a second time in the shadow colour, one pixel down and
  // to the right (at scale 1), under the text.
  kShadowText = 1 << 2,
};

enum CHoriTxtAlign : int32_t {
  kLeftText = 0,
  kCenterText = 1,
  kRightText = 2,
};

class CParamDisplay : public CControl {
 public:
  CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

  // A standard font number, as the font module numbers its faces.
  void setFont(int32_t fontId) { font = fontId; }
  void setFontColor(CColor color) { fontColor = color; }
  void setShadowColor(CColor color) { shadowColor = color; }
  void setHoriAlign(int32_t align) { horiAlign = align; }
  void setStringConvert(CParamDisplayConvert convert) { stringConvert = convert; }
  // The text, its inset and its shadow's offset at this many times their size
  // (an editor drawn at a larger scale); 1 unless set.
  void setTextScale(double scale) { textScale = scale; }

  // The text shown for the current value.
  void getText(char* text) const;

  void draw(CDrawContext* context) override;

 private:
  int32_t style;
  int32_t font = 0;
  CColor fontColor = kWhiteCColor;
  CColor shadowColor = kBlackCColor;
  int32_t horiAlign = kCenterText;
  CParamDisplayConvert stringConvert = nullptr;
  double textScale = 1.0;
};
