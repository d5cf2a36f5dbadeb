/*
 * Gives views their shared defaults: one held reference to the background bitmap, drawing it,
 * ignoring the mouse, and passing edits on to the frame or listener when there is one. A changed
 * value alone makes a view dirty; draw ends in setDirty(false), which records that value as drawn.
 */
#include "gui/ccontrol.h"

#include <bit>

#include "gui/cbitmap.h"
#include "gui/cframe.h"

CControl::CControl(const CRect& rect, CControlListener* owner, int32_t controlTag,
                   CBitmap* bitmap)
    : size(rect), listener(owner), tag(controlTag), background(bitmap) {
  if (background) background->remember();
}

CControl::~CControl() {
  if (background) background->forget();
}

void CControl::draw(CDrawContext* context) {
  if (background) background->draw(context, size);
  setDirty(false);
}

bool CControl::isDirty() const {
  // Compared as bits so that a NaN value is not redrawn at every idle.
  return dirty || std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(drawnValue);
}

void CControl::setDirty(bool state) {
  dirty = state;
  if (!state) drawnValue = value;
}

CRect CControl::getDirtyArea() const { return isDirty() ? size : CRect{}; }

void CControl::mouseDown(CPoint) {}
void CControl::mouseMoved(CPoint) {}
void CControl::mouseUp(CPoint) {}

void CControl::beginEdit() {
  if (frame) frame->beginEdit(tag);
}

void CControl::endEdit() {
  if (frame) frame->endEdit(tag);
}

// Without a frame the listener gets a null context.
void CControl::notifyListener() {
  if (listener) listener->valueChanged(frame ? frame->getDrawContext() : nullptr, this);
}
