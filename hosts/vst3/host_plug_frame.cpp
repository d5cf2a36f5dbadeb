/*
 * Answers a view's interface queries and resize wishes.
 */
#include "hosts/vst3/host_plug_frame.h"

vst3::tresult HostPlugFrame::queryInterface(const char* interfaceId, void** object) {
  // The run loop is a separate object, so the query goes to it.
  if (object != nullptr && vst3::sameUid(interfaceId, vst3::IRunLoop::iid)) {
    return runLoop.queryInterface(interfaceId, object);
  }
  return HostObject::queryInterface(interfaceId, object);
}

vst3::tresult HostPlugFrame::resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr) return vst3::kInvalidArgument;
  // Recorded before the accepting check, so refused sizes are listed too.
  requests.push_back(*newSize);
  if (!accepting) return vst3::kResultFalse;
  return view->onSize(newSize);
}
