/*
 * Holds one reference to the controller's view from construction to destruction, while opening and
 * closing only attach and detach it. The frame is set for as long as the view is attached and
 * taken away afterwards. Without a usable view, open and size report that there is none.
 */
#include "hosts/vst3/vst3_editor.h"

#include <cstdint>

Vst3Editor::Vst3Editor(const Vst3Instance& instance, HostRunLoop& loop) : plugFrame(loop) {
  vst3::IEditController* controller = instance.controller();
  if (controller == nullptr) return;
  view = controller->createView(vst3::kEditorViewType);
  if (view != nullptr &&
      view->isPlatformTypeSupported(vst3::kPlatformTypeX11EmbedWindowID) != vst3::kResultOk) {
    // A view that cannot embed in X11 is dropped at once, so a non-null view is one that can be
    // opened.
    view->release();
    view = nullptr;
  }
}

Vst3Editor::~Vst3Editor() {
  // The view must be detached before its last reference held here goes.
  close();
  if (view != nullptr) view->release();
}

vst3::tresult Vst3Editor::open(unsigned long parentWindow) {
  if (view == nullptr) return vst3::kNotImplemented;
  if (attached) return vst3::kResultFalse;
  // Set before attaching, so the view can already reach the run loop and ask for a size inside
  // attached.
  view->setFrame(&plugFrame);
  // The format passes the X11 window id in the pointer's place.
  const vst3::tresult result = view->attached(
      reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow)), vst3::kPlatformTypeX11EmbedWindowID);
  attached = result == vst3::kResultOk;
  if (!attached) view->setFrame(nullptr);
  return result;
}

void Vst3Editor::close() {
  if (!attached) return;
  view->removed();
  view->setFrame(nullptr);
  attached = false;
}

std::optional<vst3::ViewRect> Vst3Editor::size() const {
  vst3::ViewRect rect{};
  if (view == nullptr || view->getSize(&rect) != vst3::kResultOk) return std::nullopt;
  return rect;
}

vst3::tresult Vst3Editor::setContentScale(float factor) {
  auto* scaling = queryAs<vst3::IPlugViewContentScaleSupport>(view);
  if (scaling == nullptr) return vst3::kNoInterface;
  const vst3::tresult result = scaling->setContentScaleFactor(factor);
  // Balances the reference that queryAs took.
  scaling->release();
  return result;
}
