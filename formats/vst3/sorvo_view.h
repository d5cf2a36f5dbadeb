// The editor in the view a VST 3 host embeds into its X11 window. A Linux
// host has no idle call: the editor is idled by a timer registered with the
// run loop that the host's frame offers. The size is the editor's at its
// scale, so the view refuses resizes the host proposes; the content scale a
// host announces becomes the editor's scale, and a scale the user chooses
// in the editor is asked of the frame (resizeView), the view then taking
// that one size.
#pragma once

#include "formats/vst3/abi/vst3_view.h"
#include "formats/vst3/plugin_object.h"

namespace drovanelle_vst3 {

class SorvoController;

class SorvoView final : public vst3::IPlugView,
                        public vst3::IPlugViewContentScaleSupport,
                        public vst3::ITimerHandler {
 public:
  // Holds a reference to the controller for its whole life.
  explicit SorvoView(SorvoController& controller);

  vst3::tresult queryInterface(const char* interfaceId, void** object) override;
  DROVANELLE_VST3_REFERENCES

  vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult attached(void* parent, vst3::FIDString type) override;
  vst3::tresult removed() override;
  vst3::tresult onWheel(float) override { return vst3::kResultFalse; }
  vst3::tresult onKeyDown(vst3::char16, int16_t, int16_t) override { return vst3::kResultFalse; }
  vst3::tresult onKeyUp(vst3::char16, int16_t, int16_t) override { return vst3::kResultFalse; }
  vst3::tresult getSize(vst3::ViewRect* size) override;
  // Only the editor's own size.
  vst3::tresult onSize(vst3::ViewRect* newSize) override;
  vst3::tresult onFocus(vst3::TBool) override { return vst3::kResultOk; }
  vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult canResize() override { return vst3::kResultFalse; }
  vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

  vst3::tresult setContentScaleFactor(float factor) override;
  void onTimer() override;

  // The frame's answer to a new size, while the view is open.
  bool requestSize(int32_t width, int32_t height);

 private:
  ~SorvoView();
  void stopTimer();

  // The interval of the idle timer; about the rate hosts idle VST 2.4
  // editors at.
  static constexpr uint64_t kIdleMilliseconds = 20;

  PluginReferences references;
  SorvoController& controller;
  vst3::IPlugFrame* plugFrame = nullptr;
  vst3::IRunLoop* runLoop = nullptr;
  bool open = false;
  // The size asked of the frame, which onSize accepts while the frame answers.
  vst3::ViewRect requested{};
  bool requesting = false;
};

}  // namespace drovanelle_vst3
