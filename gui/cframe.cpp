#include "gui/cframe.h"

#include <algorithm>

#include "gui/aeff_gui_editor.h"
#include "gui/cbitmap.h"
#include "gui/cdraw_context.h"
#include "gui/frame_window.h"

CFrame::CFrame(const CRect& rect, void* systemWindow, AEffGUIEditor* owner)
    : size{0, 0, rect.width(), rect.height()},
      editor(owner),
      picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(0, rect.width()),
                                         std::max(0, rect.height()))),
      context(std::make_unique<CDrawContext>(picture)) {
  if (systemWindow) window = createX11ChildWindow(systemWindow, size.width(), size.height());
  invalidArea.add(size);
}

CFrame::~CFrame() {
  deleteViews();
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
  invalidArea.add(size);
}

void CFrame::addView(CControl* view) {
  if (view == nullptr) return;
  view->attach(this);
  views.push_back(view);
}

void CFrame::deleteViews() {
  mouseView = nullptr;
  for (CControl* view : views) delete view;
  views.clear();
}

void CFrame::resize(const CRect& newSize) {
  deleteViews();
  size = {0, 0, newSize.width(), newSize.height()};
  context.reset();
  cairo_surface_destroy(picture);
  picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(0, size.width()),
                                       std::max(0, size.height()));
  context = std::make_unique<CDrawContext>(picture);
  if (window) window->resize(size.width(), size.height());
  invalidArea.clear();
  exposedArea.clear();
  invalidArea.add(size);
}

void CFrame::removeView(CControl* view) {
  const auto found = std::find(views.begin(), views.end(), view);
  if (found == views.end()) return;
  views.erase(found);
  if (mouseView == view) mouseView = nullptr;
  invalidRect(view->getViewSize());
  delete view;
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

void CFrame::invalidRect(const CRect& area) { invalidArea.add(area.intersection(size)); }

// Views may overlap and draw over each other, so a changed area is redrawn
// from the bottom: black, the background, then every view that meets it, in
// order, each clipped to the changed pixels within its own rectangle. Under
// views that paint their whole rectangle opaquely nothing is drawn first. Each view
// is drawn at most once per redraw, as meters advance at each draw; a dirty
// view whose pixels do not change is drawn with nothing to clip to.
void CFrame::redraw() {
  redrawArea.swap(invalidArea);
  invalidArea.clear();
  bool anyDirty = false;
  for (const CControl* view : views) {
    if (!view->isDirty()) continue;
    anyDirty = true;
    redrawArea.add(view->getDirtyArea().intersection(view->getViewSize()).intersection(size));
  }
  if (anyDirty || !redrawArea.isEmpty()) {
    if (!redrawArea.isEmpty()) {
      backgroundArea = redrawArea;
      for (const CControl* view : views)
        if (view->isOpaque()) backgroundArea.subtract(view->getViewSize());
      context->setClipRegion(backgroundArea, size);
      // Black where the background leaves anything showing through.
      const bool covered = background && background->isOpaque() &&
                           background->getWidth() >= size.width() &&
                           background->getHeight() >= size.height();
      if (!covered) {
        context->setFillColor(kBlackCColor);
        context->drawRect(size);
      }
      if (background) background->draw(context.get(), size);
    }
    for (CControl* view : views) {
      const CRect& rect = view->getViewSize();
      if (!view->isDirty() && !redrawArea.intersects(rect)) continue;
      context->setClipRegion(redrawArea, rect);
      view->draw(context.get());
    }
    context->setClipRect(size);
    context->flush();
    const uint64_t pixels = redrawArea.area();
    paintCounts.pixelsDrawn += pixels;
    if (pixels > 0) ++paintCounts.redraws;
  }
  redrawArea.add(exposedArea);
  exposedArea.clear();
  if (window && !redrawArea.isEmpty()) {
    window->show(picture, redrawArea);
    paintCounts.pixelsShown += redrawArea.area();
  }
  redrawArea.clear();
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

void CFrame::contextClick(CPoint where) {
  if (mouseView || !size.pointInside(where)) return;
  for (const CControl* view : views)
    if (view->getViewSize().pointInside(where)) return;
  if (editor) editor->contextClickOnBackground(where);
}

void CFrame::exposed(const CRect& area) { exposedArea.add(area.intersection(size)); }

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
