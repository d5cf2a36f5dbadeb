#include "platform/gui/cframe.h"

#include "platform/gui/aeff_gui_editor.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"
#include "platform/gui/frame_window.h"

CFrame::CFrame(const CRect& rect, void* systemWindow, AEffGUIEditor* owner)
    : size{0, 0, rect.width(), rect.height()},
      editor(owner),
      picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(0, rect.width()),
                                         std::max(0, rect.height()))),
      context(std::make_unique<CDrawContext>(picture)) {
  if (systemWindow) window = createX11ChildWindow(systemWindow, size.width(), size.height());
}

CFrame::~CFrame() {
  for (CControl* view : views) delete view;
  if (background) background->forget();
  window.reset();
  context.reset();
  cairo_surface_destroy(picture);
}

uintptr_t CFrame::getWindowId() const { return window ? window->nativeId() : 0; }

void CFrame::setBackground(CBitmap* bitmap) {
  if (bitmap) bitmap->remember();
  if (background) background->forget();
  background = bitmap;
  drawnOnce = false;
}

void CFrame::addView(CControl* view) {
  if (view == nullptr) return;
  view->attach(this);
  views.push_back(view);
}

void CFrame::idle() {
  // A listener that asks for idle processing from inside a mouse gesture gets
  // its redraw when the outer call finishes.
  if (idling) return;
  idling = true;
  if (window) window->dispatchEvents(*this);
  redraw();
  idling = false;
}

// Any dirty view repaints the whole picture, every view once in order: views
// may overlap and meters advance at each draw, so this keeps the picture
// consistent at little cost for a few dozen small views. Only the dirty areas
// are then shown.
void CFrame::redraw() {
  CRect changed = drawnOnce ? CRect{} : size;
  for (const CControl* view : views)
    if (view->isDirty()) changed = changed.unite(view->getViewSize().intersection(size));
  if (!changed.isEmpty()) {
    context->setClipRect(size);
    context->setFillColor(kBlackCColor);
    context->drawRect(size);
    if (background) background->draw(context.get(), size);
    for (CControl* view : views) {
      context->setClipRect(view->getViewSize());
      view->draw(context.get());
    }
    context->setClipRect(size);
    cairo_surface_flush(picture);
    drawnOnce = true;
  }
  const CRect shown = changed.unite(exposedArea);
  exposedArea = {};
  if (window && !shown.isEmpty()) window->show(picture, shown);
}

void CFrame::mouseDown(CPoint where) {
  if (mouseView) return;  // a second button press during a gesture
  for (auto view = views.rbegin(); view != views.rend(); ++view) {
    if ((*view)->getViewSize().pointInside(where)) {
      mouseView = *view;
      mouseView->mouseDown(where);
      return;
    }
  }
}

void CFrame::mouseMoved(CPoint where) {
  if (mouseView) mouseView->mouseMoved(where);
}

void CFrame::mouseUp(CPoint where) {
  CControl* view = mouseView;
  mouseView = nullptr;
  if (view) view->mouseUp(where);
}

void CFrame::exposed(const CRect& area) { exposedArea = exposedArea.unite(area.intersection(size)); }

void CFrame::beginEdit(int32_t tag) {
  if (editor) editor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag) {
  if (editor) editor->endEdit(tag);
}

bool CFrame::writePng(const char* path) const {
  if (path == nullptr) return false;
  return cairo_surface_write_to_png(picture, path) == CAIRO_STATUS_SUCCESS;
}
