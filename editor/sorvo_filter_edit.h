// The effect's editor: a fixed-size window drawn from bitmaps, with a control
// for each of the 30 parameters, eight preset buttons, the EnvMod reset
// button, two trigger meters, the clip lamp, the tempo display and the curve
// view. The effect creates the one editor object in its constructor and keeps
// it for its whole life; the host opens and closes the window as often as it
// likes. While the window is closed every setParameter call is dropped.
//
// Threads. open, close, idle, getRect, writeSnapshot and the controls'
// valueChanged (from the frame's mouse handling) run on the host's
// user-interface thread, the GUI thread. setParameter also arrives on the
// audio thread: the engine's display messages (32, 33, 34, 36, 46 and 47) and
// the reflections of automation. The views are touched on the GUI thread only,
// so close may delete them whatever the audio thread is doing, and the audio
// thread never waits for drawing:
// - On the GUI thread (the thread that called open) a parameter index or a
//   button message (37..45) acts at once.
// - On any other thread setParameter only stores into fields of this object,
//   which outlives every window: one bit per parameter index to reflect, the
//   latest preset or EnvMod reset request, the latest value of each meter and
//   of the tempo with a bit saying it is new, a clear request, and the trace
//   values in a single-producer ring. Nothing waits and nothing allocates.
// - The display messages always go this second way, even on the GUI thread:
//   they come from inside the block processing, which must not draw.
// At every idle, before the frame draws, applyPendingUpdates takes all of it
// into the views on the GUI thread: each marked parameter is read back from
// the effect, the meters, tempo and traces get their values, and the curve
// view is cleared when asked. Index 47's clear and meter zeroing are stored in
// the call itself, so the next draw shows them; that redraw is the next idle's.
// A clear empties the traces at the next draw including values that came
// after it, so one flag per idle, applied after the queued traces, shows the
// same picture as clearing in the call. open discards whatever was left over
// from an earlier window.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "editor/trace_ring.h"
#include "params/factory_programs.h"
#include "params/parameter_ids.h"
#include "gui/aeff_gui_editor.h"
#include "gui/ccontrol.h"

class CBitmap;
class CCurveView;
class CHorizontalSlider;
class CKickButton;
class COnOffButton;
class CParamDisplay;
class CVerticalSlider;
class CVerticalSwitch;
class CVuMeter;
class EditedEffect;

class SorvoFilterEdit : public AEffGUIEditor, public CControlListener {
 public:
  // The effect must outlive the editor.
  explicit SorvoFilterEdit(EditedEffect& effect);
  ~SorvoFilterEdit() override;

  // GUI thread. ptr: the host's parent window (X11 Window id), or null to
  // draw offscreen. Always true.
  bool open(void* ptr) override;
  void close() override;
  // Any thread, see above.
  void setParameter(int32_t index, float value) override;
  // GUI thread: a gesture on a control, passed on to the effect.
  void beginEdit(int32_t tag) override;
  void endEdit(int32_t tag) override;
  // GUI thread, from a control the user moved.
  void valueChanged(CDrawContext* context, CControl* control) override;

  // GUI thread: brings the open editor up to date, draws it and writes the
  // picture as a PNG file. False when the editor is not open or the file
  // cannot be written.
  bool writeSnapshot(const char* path);

  bool isOpened() const { return opened.load(std::memory_order_acquire); }

 protected:
  void applyPendingUpdates() override;

 private:
  static constexpr int32_t kFirstControlBitmap = 129;
  static constexpr int32_t kLastControlBitmap = 178;
  static constexpr int32_t kMissingBitmap = 176;

  bool onGuiThread() const;
  // Sizes of bitmap n, 0 for one that is not loaded.
  int32_t W(int32_t id) const;
  int32_t H(int32_t id) const;
  CBitmap* bitmap(int32_t id) const;
  void loadControlBitmaps();
  void releaseControlBitmaps();
  void createViews();
  void add(CControl* view);
  template <typename Control>
  Control* addParameterControl(Control* control);

  void reflectParameter(int32_t index);
  // control of index := the effect's value of index.
  void showParameter(int32_t index);
  void loadPreset(int32_t row);
  void resetEnvMod();
  void actOnButton(int32_t index);
  void postMessage(int32_t index, float value);

  EditedEffect& effect;

  CHorizontalSlider* decaySlider = nullptr;
  CHorizontalSlider* holdSlider = nullptr;
  CVerticalSlider* startFreqSlider = nullptr;
  CVerticalSlider* endFreqSlider = nullptr;
  CVerticalSlider* lfoAmountSlider = nullptr;
  CVerticalSlider* lfoDelaySlider = nullptr;
  CVerticalSlider* lfoFreqSlider = nullptr;
  CVerticalSlider* thresholdSlider = nullptr;
  CVerticalSlider* selectivitySlider = nullptr;
  CHorizontalSlider* attackSlider = nullptr;
  CVerticalSlider* dryWetSlider = nullptr;
  CVerticalSlider* filterVolSlider = nullptr;
  CHorizontalSlider* filterQSlider = nullptr;
  CHorizontalSlider* lpHpSlider = nullptr;
  CHorizontalSlider* bpLevelSlider = nullptr;
  CVerticalSlider* envSpeedSlider = nullptr;
  CVerticalSlider* envModSlider = nullptr;
  CVerticalSwitch* lfoSyncSwitch = nullptr;
  CVerticalSwitch* trigSyncSwitch = nullptr;
  CVerticalSwitch* lfoFreqSourceSwitch = nullptr;
  CVerticalSwitch* endFlipSwitch = nullptr;
  CVerticalSwitch* startFlipSwitch = nullptr;
  CVerticalSwitch* dynaQSwitch = nullptr;
  CVuMeter* selectivityMeter = nullptr;
  CVuMeter* thresholdMeter = nullptr;
  CVuMeter* clipLamp = nullptr;
  CKickButton* presetButtons[kNumFactoryPrograms] = {};
  COnOffButton* startIsEndButton = nullptr;
  COnOffButton* clipButton = nullptr;
  COnOffButton* lfoSyncFlipButton = nullptr;
  CParamDisplay* tempoDisplay = nullptr;
  CKickButton* envModResetButton = nullptr;
  COnOffButton* midiTrackButton = nullptr;
  COnOffButton* midiTrigButton = nullptr;
  COnOffButton* midiVelocButton = nullptr;
  COnOffButton* lfoRangeButton = nullptr;
  CCurveView* curveView = nullptr;
  // The control of each parameter index, the same views as the fields above.
  CControl* parameterControls[kNumParams] = {};

  CBitmap* backgroundBitmap = nullptr;
  // Bitmaps 129..178 by number; 176 stays null.
  CBitmap* controlBitmaps[kLastControlBitmap - kFirstControlBitmap + 1] = {};

  std::atomic<bool> opened{false};
  std::atomic<std::thread::id> guiThread{};
  static_assert(std::atomic<std::thread::id>::is_always_lock_free);

  // Left by other threads for the next idle.
  std::atomic<uint32_t> pendingParameters{0};
  std::atomic<uint32_t> pendingMessages{0};
  std::atomic<int32_t> pendingPreset{-1};
  std::atomic<float> selectivityLevel{0.0f};
  std::atomic<float> thresholdLevel{0.0f};
  std::atomic<float> clipLevel{0.0f};
  std::atomic<float> tempo{0.0f};
  TraceRing traces;
};
