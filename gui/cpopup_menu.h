// A list of choices shown over the frame where the user clicked, one of them
// marked as the current one. The view covers the whole frame, so that it
// takes the next press wherever it lands: a press on an entry chooses it (the
// value becomes the entry's index), any other press closes the menu without a
// choice (the value becomes -1). Either way the listener is told once, and the
// menu's owner then removes it from the frame (CFrame::removeView). GUI thread
// only.
#pragma once

#include <string>
#include <vector>

#include "gui/ccontrol.h"

class CPopupMenu : public CControl {
 public:
  static constexpr float kNoChoice = -1.0f;

  // frameSize: the frame's rectangle; at: where the list's top-left corner
  // goes, moved as little as needed to keep the list inside the frame; scale:
  // the size of text and entries, 1 for the toolkit's 10-pixel text.
  CPopupMenu(const CRect& frameSize, CPoint at, std::vector<std::string> entries,
             int32_t marked, double scale, CControlListener* listener, int32_t tag);

  // The list's rectangle, and entry i's within it.
  const CRect& getListRect() const { return list; }
  CRect entryRect(int32_t i) const;

  void draw(CDrawContext* context) override;
  CRect getDirtyArea() const override;
  void mouseDown(CPoint where) override;

 private:
  std::vector<std::string> entries;
  int32_t marked;
  double scale;
  int32_t entryHeight;
  CRect list;
  bool answered = false;
};
