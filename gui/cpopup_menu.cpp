/*
 * Measures the entries once, in the constructor, and fixes the list's rectangle from them. Drawing
 * and hit testing both go through entryRect, so a press selects the entry painted under it. The
 * first press stores its answer in value and tells the listener; later presses are ignored.
 */
#include "gui/cpopup_menu.h"

#include <algorithm>
#include <cmath>

#include "gui/cdraw_context.h"
#include "gui/text_font.h"

namespace {

constexpr CColor kListColor{36, 40, 47, 255};
constexpr CColor kEdgeColor{160, 168, 180, 255};
constexpr CColor kTextColor{214, 219, 226, 255};
constexpr CColor kMarkColor{255, 166, 56, 255};

int32_t scaledPixels(double pixels, double scale) {
  return static_cast<int32_t>(std::lround(pixels * scale));
}

}  // namespace

CPopupMenu::CPopupMenu(const CRect& frameSize, CPoint at, std::vector<std::string> choices,
                       int32_t markedEntry, double textScale, CControlListener* owner,
                       int32_t controlTag)
    : CControl(frameSize, owner, controlTag),
      entries(std::move(choices)),
      marked(markedEntry),
      scale(textScale),
      entryHeight(scaledPixels(14.0, textScale)) {
  double widest = 0.0;
  const TextStyle face{10.0 * scale};
  for (const std::string& entry : entries) widest = std::max(widest, textWidth(entry, face));
  // At scale 1 the 22 pixels leave 16 before the text (edge, mark and gaps) and 6 after it: text
  // 50 wide makes a list 72 wide.
  const int32_t width = static_cast<int32_t>(std::ceil(widest)) + scaledPixels(22.0, scale);
  // The 2 is the one-pixel edge above and below, which does not scale: three entries at scale 1
  // take 3 * 14 + 2 = 44.
  const int32_t height = entryHeight * static_cast<int32_t>(entries.size()) + 2;
  // The inner max keeps clamp's upper bound from falling below its lower one when the list is
  // wider than the frame; such a list starts at the frame's left.
  const int32_t left =
      std::clamp(at.x, frameSize.left, std::max(frameSize.left, frameSize.right - width));
  const int32_t top =
      std::clamp(at.y, frameSize.top, std::max(frameSize.top, frameSize.bottom - height));
  list = CRect{left, top, left + width, top + height}.intersection(frameSize);
}

CRect CPopupMenu::entryRect(int32_t i) const {
  const int32_t top = list.top + 1 + i * entryHeight;
  return {list.left + 1, top, list.right - 1, top + entryHeight};
}

CRect CPopupMenu::getDirtyArea() const { return isDirty() ? list : CRect{}; }

void CPopupMenu::draw(CDrawContext* context) {
  context->setFillColor(kEdgeColor);
  context->drawRect(list);
  context->setFillColor(kListColor);
  context->drawRect({list.left + 1, list.top + 1, list.right - 1, list.bottom - 1});
  const TextStyle face{10.0 * scale};
  const double cap = textCapHeight(face);
  const int32_t markSize = scaledPixels(5.0, scale);
  for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
    const CRect entry = entryRect(i);
    // At scale 1 an entry is 14 high and a capital 7, so the baseline lies floor(10.5) = 10 below
    // the entry's top.
    const int32_t baseline =
        entry.top + static_cast<int32_t>(std::floor((entry.height() + cap) / 2.0));
    if (i == marked) {
      context->setFillColor(kMarkColor);
      const int32_t markLeft = entry.left + scaledPixels(5.0, scale);
      const int32_t markTop = baseline - static_cast<int32_t>(cap) / 2 - markSize / 2 - 1;
      context->drawRect({markLeft, markTop, markLeft + markSize, markTop + markSize});
    }
    cairo_t* cr = context->getCairo();
    cairo_set_source_rgb(cr, kTextColor.red / 255.0, kTextColor.green / 255.0,
                         kTextColor.blue / 255.0);
    drawText(cr, entries[static_cast<std::size_t>(i)], entry.left + scaledPixels(15.0, scale),
             baseline, face);
  }
  setDirty(false);
}

void CPopupMenu::mouseDown(CPoint where) {
  if (answered) return;
  // Set before the listener is called, so a press arriving during the notification cannot answer
  // again.
  answered = true;
  value = kNoChoice;
  // Entries exclude the list's one-pixel edge, so a press on that edge leaves kNoChoice.
  for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i)
    if (entryRect(i).pointInside(where)) value = static_cast<float>(i);
  notifyListener();
}
