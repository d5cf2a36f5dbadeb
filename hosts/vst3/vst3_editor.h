// An instance's editor as a Linux host shows it: the controller's "editor"
// view, given the host's frame (and through it the run loop), attached to an
// X11 parent window the host made, sized, scaled and removed again. The
// view may be opened and closed repeatedly. GUI thread only.
#pragma once

#include <optional>

#include "formats/vst3/abi/vst3_view.h"
#include "hosts/vst3/host_plug_frame.h"
#include "hosts/vst3/host_run_loop.h"
#include "hosts/vst3/vst3_instance.h"

class Vst3Editor {
 public:
  // Asks the controller for its view; available() tells whether it gave one
  // that embeds in X11.
  Vst3Editor(const Vst3Instance& instance, HostRunLoop& loop);
  // Closes the view if it is open, and lets go of it.
  ~Vst3Editor();
  Vst3Editor(const Vst3Editor&) = delete;
  Vst3Editor& operator=(const Vst3Editor&) = delete;

  bool available() const { return view != nullptr; }
  // setFrame, then attached to the X11 window; the view's answer.
  vst3::tresult open(unsigned long parentWindow);
  bool isOpen() const { return attached; }
  // removed, then the frame taken away again.
  void close();

  std::optional<vst3::ViewRect> size() const;
  // The view's answer, or kNoInterface when it does not take a scale.
  vst3::tresult setContentScale(float factor);

  HostPlugFrame& frame() { return plugFrame; }
  vst3::IPlugView* plugView() const { return view; }

 private:
  HostPlugFrame plugFrame;
  vst3::IPlugView* view = nullptr;
  bool attached = false;
};
