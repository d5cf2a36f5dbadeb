// The host's frame around an editor view: it answers the view's resize
// requests (accepted by resizing the view, or refused, as the host chooses)
// and offers the host's run loop, which is where a Linux view finds it.
// GUI thread only.
#pragma once

#include <vector>

#include "formats/vst3/abi/vst3_view.h"
#include "hosts/vst3/host_object.h"
#include "hosts/vst3/host_run_loop.h"

class HostPlugFrame final : public HostObject<vst3::IPlugFrame> {
 public:
  explicit HostPlugFrame(HostRunLoop& loop) : runLoop(loop) {}

  vst3::tresult queryInterface(const char* interfaceId, void** object) override;
  // An accepted request is passed on to the view's onSize and answers what
  // that answers.
  vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

  void acceptResizes(bool accept) { accepting = accept; }
  // Every size the view asked for, in order.
  const std::vector<vst3::ViewRect>& resizeRequests() const { return requests; }

 private:
  HostRunLoop& runLoop;
  bool accepting = true;
  std::vector<vst3::ViewRect> requests;
};
