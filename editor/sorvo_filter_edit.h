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
//
// Scale. The editor is drawn at a scale from 1 to 3: the window is
// round(460 s) x round(346 s) pixels, every view stands at its box scaled and
// the skin is painted for the scale (scale 1 is the embedded skin; another
// scale is painted when first asked for and kept while the editor lives). A
// new editor takes the user's default from the settings file
// (editor_settings.h). A host that knows the screen's scale sets it with
// setScale; the user picks one from the menu that a right click on the
// background opens, which also makes it the default for new instances and
// asks the host for the new window size (EditedEffect::requestEditorSize):
// where the host refuses, the editor keeps its size.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "editor/editor_settings.h"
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
class CPopupMenu;
class ScaledSkin;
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
  // GUI thread: takes a scale the user chose from the menu, then idles.
  void idle() override;
  // Any thread, see above.
  void setParameter(int32_t index, float value) override;
  // GUI thread: a gesture on a control, passed on to the effect.
  void beginEdit(int32_t tag) override;
  void endEdit(int32_t tag) override;
  // GUI thread, from a control the user moved.
  void valueChanged(CDrawContext* context, CControl* control) override;
  // GUI thread: opens the scale menu there.
  void contextClickOnBackground(CPoint where) override;

  // GUI thread. The scale the editor is drawn at, and a new one, held to
  // 1..3 in hundredths: an open window takes its size at once (the host is
  // not asked; it set the scale), a closed editor opens at it.
  double getScale() const { return scale; }
  void setScale(double newScale);
  // GUI thread: the scale the effect's state kept for this instance (0 for
  // none), taken as the user's choice is: the host is asked for the size.
  void adoptStoredScale(float stored);
  // The menu's entries: 100 % to 300 %, then "Follow the screen".
  static constexpr int32_t kScaleMenuEntries = 7;
  static const double kMenuScales[kScaleMenuEntries - 1];
  // The bytes the skins painted for scales other than 1 take (up to four
  // scales are kept).
  std::size_t scaledSkinBytes() const;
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
  const ScaledSkin* skinFor(double at);
  void openScaleMenu(CPoint where);
  void closeScaleMenu();
  void chooseScaleEntry(int32_t entry);
  void applyScaleChoice(const ScaleChoice& choice);
  // To a scale of our own choosing: an open window only when the host gives
  // it the size. Whether the editor is at it now.
  bool resizeTo(double wanted);
  CRect windowRect() const;
  // Sizes of bitmap n, 0 for one that is not loaded.
  int32_t W(int32_t id) const;
  int32_t H(int32_t id) const;
  CBitmap* bitmap(int32_t id) const;
  void loadControlBitmaps();
  void releaseControlBitmaps();
  void createViews();
  // Everything of an open editor in its frame: bitmaps, views, their values.
  void showViews();
  // The views' references and the bitmaps, once the frame deleted the views.
  void forgetViews();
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

  // The embedded background, and the one the open window shows (the same at
  // scale 1).
  CBitmap* backgroundBitmap = nullptr;
  CBitmap* shownBackground = nullptr;
  double scale = 1.0;
  ScaleChoice scaleChoice;
  std::vector<std::unique_ptr<ScaledSkin>> scaledSkins;
  CPopupMenu* scaleMenu = nullptr;
  // Left by the menu for the next idle: the entry chosen, and that it closed.
  int32_t chosenEntry = -1;
  bool scaleMenuAnswered = false;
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
