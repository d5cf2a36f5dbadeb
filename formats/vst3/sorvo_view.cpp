/*
 * Puts the controller's editor into a host window and drives it from there: attached opens it at
 * the stored scale, a run-loop timer calls onTimer to idle it, and removed stops the timer before
 * closing it. The timer needs both an open editor and a run loop, so attached or setFrame
 * registers it, whichever completes the pair. While the frame answers a size request, requesting
 * and requested make onSize accept the size asked for instead of the editor's current one.
 */
#include "formats/vst3/sorvo_view.h"

#include <cstring>

#include "formats/vst3/sorvo_controller.h"

namespace drovanelle_vst3 {

namespace {

bool isX11(vst3::FIDString type) {
  return type != nullptr && std::strcmp(type, vst3::kPlatformTypeX11EmbedWindowID) == 0;
}

}  // namespace

SorvoView::SorvoView(SorvoController& owner) : controller(owner) { controller.addRef(); }

SorvoView::~SorvoView() {
  // An open view is closed while the run loop and the controller are still held; the controller's
  // reference goes last because the steps before it use it.
  if (open) removed();
  setFrame(nullptr);
  controller.viewClosed(this);
  controller.release();
}

vst3::tresult SorvoView::queryInterface(const char* id, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  // Each of the three bases derives from FUnknown, so the cast picks the IPlugView one, and every
  // query for FUnknown gives the same pointer.
  if (vst3::sameUid(id, vst3::FUnknown::iid)) {
    *object = static_cast<vst3::IPlugView*>(this);
    addRef();
    return vst3::kResultOk;
  }
  if (offerInterface<vst3::IPlugView>(id, this, object) ||
      offerInterface<vst3::IPlugViewContentScaleSupport>(id, this, object) ||
      offerInterface<vst3::ITimerHandler>(id, this, object)) {
    return vst3::kResultOk;
  }
  return noInterface(object);
}

vst3::tresult SorvoView::isPlatformTypeSupported(vst3::FIDString type) {
  return isX11(type) ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult SorvoView::attached(void* parent, vst3::FIDString type) {
  if (parent == nullptr || !isX11(type)) return vst3::kResultFalse;
  if (open) return vst3::kResultFalse;
  SorvoFilterEdit& editor = controller.editorObject();
  // A session's instance opens at the scale its state kept.
  editor.adoptStoredScale(controller.storedEditorScale());
  editor.open(parent);
  // The frame tells whether the editor really opened; without one, open stays false and no timer
  // is registered.
  if (editor.getFrame() == nullptr) return vst3::kResultFalse;
  open = true;
  if (runLoop != nullptr) runLoop->registerTimer(this, kIdleMilliseconds);
  // The first picture before the first timer.
  editor.idle();
  return vst3::kResultOk;
}

vst3::tresult SorvoView::removed() {
  if (!open) return vst3::kResultFalse;
  // Needs the run loop that registered the timer, so it comes before anything that could release
  // it.
  stopTimer();
  controller.editorObject().close();
  open = false;
  return vst3::kResultOk;
}

void SorvoView::stopTimer() {
  if (runLoop != nullptr) runLoop->unregisterTimer(this);
}

vst3::tresult SorvoView::getSize(vst3::ViewRect* size) {
  if (size == nullptr) return vst3::kInvalidArgument;
  const CRect& rect = controller.editorObject().getRect();
  *size = vst3::ViewRect{0, 0, static_cast<int32_t>(rect.width()), static_cast<int32_t>(rect.height())};
  return vst3::kResultOk;
}

vst3::tresult SorvoView::onSize(vst3::ViewRect* newSize) {
  if (newSize == nullptr) return vst3::kInvalidArgument;
  vst3::ViewRect own{};
  getSize(&own);
  // With an 800 x 600 editor that asked for 1200 x 900, a call during the request accepts 1200 x
  // 900 and refuses 800 x 600. Only width and height count, not the position.
  if (requesting) own = requested;
  return newSize->width() == own.width() && newSize->height() == own.height() ? vst3::kResultOk
                                                                              : vst3::kResultFalse;
}

bool SorvoView::requestSize(int32_t width, int32_t height) {
  if (!open || plugFrame == nullptr) return false;
  requested = vst3::ViewRect{0, 0, width, height};
  requesting = true;
  // The frame gets a copy, so whatever it writes there leaves requested as onSize must compare it.
  vst3::ViewRect size = requested;
  const bool granted = plugFrame->resizeView(this, &size) == vst3::kResultOk;
  requesting = false;
  return granted;
}

vst3::tresult SorvoView::checkSizeConstraint(vst3::ViewRect* rect) {
  if (rect == nullptr) return vst3::kInvalidArgument;
  vst3::ViewRect own{};
  getSize(&own);
  // The corner stays and the size is replaced: a rectangle starting at (10, 20) with an 800 x 600
  // editor ends at (810, 620).
  rect->right = rect->left + own.width();
  rect->bottom = rect->top + own.height();
  return vst3::kResultOk;
}

// The run loop comes with the frame; a view moved to another frame while
// open keeps its timer on the new one's loop.
vst3::tresult SorvoView::setFrame(vst3::IPlugFrame* frame) {
  // Must run before the old run loop is released below, as the timer is registered there.
  if (open) stopTimer();
  if (runLoop != nullptr) runLoop->release();
  runLoop = nullptr;
  if (plugFrame != nullptr) plugFrame->release();
  plugFrame = frame;
  if (plugFrame != nullptr) {
    plugFrame->addRef();
    void* answer = nullptr;
    // A successful query hands over a reference, which the release above gives back at the next
    // setFrame.
    if (plugFrame->queryInterface(vst3::IRunLoop::iid.data(), &answer) == vst3::kResultOk)
      runLoop = static_cast<vst3::IRunLoop*>(answer);
  }
  if (open && runLoop != nullptr) runLoop->registerTimer(this, kIdleMilliseconds);
  return vst3::kResultOk;
}

// The screen's scale as the host knows it; an open window asks the frame for
// its new size.
vst3::tresult SorvoView::setContentScaleFactor(float factor) {
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!(factor > 0.0f)) return vst3::kInvalidArgument;
  SorvoFilterEdit& editor = controller.editorObject();
  editor.setScale(factor);
  if (open && plugFrame != nullptr) {
    vst3::ViewRect size{};
    getSize(&size);
    requested = size;
    requesting = true;
    plugFrame->resizeView(this, &size);
    requesting = false;
  }
  return vst3::kResultOk;
}

void SorvoView::onTimer() {
  if (open) controller.editorObject().idle();
}

}  // namespace drovanelle_vst3
