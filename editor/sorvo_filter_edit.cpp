/*
 * Builds the editor's window at a chosen scale and keeps its views in step with the effect and the
 * engine. User changes arrive in valueChanged and go to the effect; setParameter brings parameter
 * changes, button presses and engine messages the other way. On the GUI thread it touches the
 * views at once for parameters and buttons; otherwise it leaves bits and values in atomics, which
 * applyPendingUpdates takes up later. Another scale keeps the frame but releases the bitmaps and
 * creates the views anew, so view and bitmap pointers hold only until the next close or setScale.
 */
#include "editor/sorvo_filter_edit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/bpm_convert.h"
#include "editor/curve_view.h"
#include "editor/edited_effect.h"
#include "editor/scaled_skin.h"
#include "editor/skin_lookup.h"
#include "engine/editor_messages.h"
#include "params/factory_programs.h"
#include "params/parameter_ids.h"
#include "params/switch_positions.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/ckick_button.h"
#include "gui/con_off_button.h"
#include "gui/cparam_display.h"
#include "gui/cpopup_menu.h"
#include "gui/cslider.h"
#include "gui/cvertical_switch.h"
#include "gui/cvu_meter.h"
#include "gui/screen_scale.h"
#include "resources/skin_layout.h"

namespace {

constexpr int32_t kBackgroundBitmap = 128;
constexpr int32_t kCurveViewTag = 31;
// The highest index setParameter accepts; larger ones are dropped there.
constexpr int32_t kLastMessage = kClearDisplay;
// Pixels of exactly this colour in buttons, switches and handles let the
// background show through.
constexpr CColor kTransparentColor{0, 255, 255, 0};
// showViews uses these without a null check, so each number must lie in the control bitmaps' range
// and not be kMissingBitmap.
constexpr int32_t kTransparentBitmaps[] = {129, 130, 131, 132, 133, 134, 135, 136, 138, 139, 140,
                                           141, 142, 143, 144, 145, 166, 167, 168, 169, 170, 173};
constexpr int32_t kTempoFont = 3;
constexpr float kMeterDecreaseStep = 0.1f;
// Beyond the message indices, so that nothing else can send it.
constexpr int32_t kScaleMenuTag = 48;
// The last menu entry; the entries before it are indices into kMenuScales.
constexpr int32_t kFollowScreenEntry = SorvoFilterEdit::kScaleMenuEntries - 1;

// Within 1..3 in hundredths: a host that sends any float gets one of at most
// 201 scales.
double heldToRange(double scale) {
  if (!(scale >= skin::kSmallestScale)) return skin::kSmallestScale;  // also NaN
  // 1.2345 becomes 123.45, rounds to 123 and gives 1.23. Equal choices thus end as the same
  // double, which the == comparisons of scales in skinFor, resizeTo and setScale rely on.
  return std::round(std::min(scale, skin::kLargestScale) * 100.0) / 100.0;
}

// Skins painted for other scales kept at most; beyond, the one painted first
// goes (its pictures live on in the bitmaps that still use them).
constexpr std::size_t kKeptSkins = 4;

// Messages other threads leave for the next idle, one bit each.
enum PendingMessage : uint32_t {
  kNewSelectivityLevel = 1u << 0,
  kNewThresholdLevel = 1u << 1,
  kNewClipLevel = 1u << 2,
  kNewTempo = 1u << 3,
  kClearRequested = 1u << 4,
  kEnvModResetRequested = 1u << 5,
};

}  // namespace

const double SorvoFilterEdit::kMenuScales[kScaleMenuEntries - 1] = {1.0, 1.25, 1.5,
                                                                     2.0, 2.5, 3.0};

SorvoFilterEdit::SorvoFilterEdit(EditedEffect& edited) : effect(edited) {
  useEmbeddedSkin();
  // Kept for the editor's whole life, whatever the scale: windowRect and resizeTo scale its
  // unscaled size, also while no window is open.
  backgroundBitmap = new CBitmap(kBackgroundBitmap);
  scaleChoice = readScaleChoice(editorSettingsPath());
  scale = heldToRange(scaleChoice.followScreen ? screenScale() : scaleChoice.scale);
  rect = windowRect();
}

// The background's size scaled: at scale 1 the background's own size.
CRect SorvoFilterEdit::windowRect() const {
  return {0, 0, skin::scaled(backgroundBitmap->getWidth(), scale),
          skin::scaled(backgroundBitmap->getHeight(), scale)};
}

SorvoFilterEdit::~SorvoFilterEdit() {
  // A host that destroys the effect with the window still open.
  if (frame) close();
  // Gives up the constructor's reference; the one shownBackground may have held went in
  // releaseControlBitmaps.
  backgroundBitmap->forget();
  backgroundBitmap = nullptr;
}

// True on the thread that last ran showViews. setParameter uses it to choose between touching the
// views directly and leaving the change for idle.
bool SorvoFilterEdit::onGuiThread() const {
  return guiThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// A borrowed pointer, good until releaseControlBitmaps. Null for a number out of range, for
// kMissingBitmap, and for a control bitmap while none are loaded; the background falls back to the
// unscaled one.
CBitmap* SorvoFilterEdit::bitmap(int32_t id) const {
  if (id == kBackgroundBitmap) return shownBackground ? shownBackground : backgroundBitmap;
  if (id < kFirstControlBitmap || id > kLastControlBitmap) return nullptr;
  return controlBitmaps[id - kFirstControlBitmap];
}

int32_t SorvoFilterEdit::W(int32_t id) const {
  const CBitmap* b = bitmap(id);
  return b ? b->getWidth() : 0;
}

int32_t SorvoFilterEdit::H(int32_t id) const {
  const CBitmap* b = bitmap(id);
  return b ? b->getHeight() : 0;
}

// Returns the kept skin for this scale or paints one. With four kept, a fifth scale erases the
// first before it is added, so the returned pointer is for immediate use and not for storing.
const ScaledSkin* SorvoFilterEdit::skinFor(double at) {
  for (const std::unique_ptr<ScaledSkin>& painted : scaledSkins)
    if (painted->getScale() == at) return painted.get();
  if (scaledSkins.size() >= kKeptSkins) scaledSkins.erase(scaledSkins.begin());
  scaledSkins.push_back(std::make_unique<ScaledSkin>(at));
  return scaledSkins.back().get();
}

std::size_t SorvoFilterEdit::scaledSkinBytes() const {
  std::size_t total = 0;
  for (const std::unique_ptr<ScaledSkin>& painted : scaledSkins) total += painted->bytes();
  return total;
}

void SorvoFilterEdit::loadControlBitmaps() {
  // Null stands for the embedded skin, which is used as it is at scale 1.
  const ScaledSkin* painted = scale == 1.0 ? nullptr : skinFor(scale);
  for (int32_t id = kFirstControlBitmap; id <= kLastControlBitmap; ++id) {
    CBitmap*& slot = controlBitmaps[id - kFirstControlBitmap];
    // Only empty slots are filled, so a change of scale must release the old bitmaps first or they
    // would stay.
    if (id != kMissingBitmap && slot == nullptr)
      slot = painted ? new CBitmap(painted->picture(id)) : new CBitmap(id);
  }
  if (shownBackground == nullptr) {
    if (painted) {
      shownBackground = new CBitmap(painted->picture(kBackgroundBitmap));
    } else {
      // At scale 1 both pointers name the same object. The extra reference lets
      // releaseControlBitmaps forget shownBackground in either case without taking the one the
      // constructor made.
      backgroundBitmap->remember();
      shownBackground = backgroundBitmap;
    }
  }
}

void SorvoFilterEdit::releaseControlBitmaps() {
  for (CBitmap*& slot : controlBitmaps) {
    if (slot) slot->forget();
    slot = nullptr;
  }
  if (shownBackground) shownBackground->forget();
  shownBackground = nullptr;
}

bool SorvoFilterEdit::open(void* ptr) {
  // A host that opens again without closing gets one window, not two.
  if (frame) close();
  AEffGUIEditor::open(ptr);
  rect = windowRect();
  frame = new CFrame(rect, ptr, this);
  showViews();
  return true;
}

// Fills an existing frame, for open and setScale alike. The bitmaps come first, because
// createViews takes its rectangles and slider travels from their sizes.
void SorvoFilterEdit::showViews() {
  loadControlBitmaps();
  frame->setBackground(bitmap(kBackgroundBitmap));
  for (int32_t id : kTransparentBitmaps) bitmap(id)->setTransparentColor(kTransparentColor);
  createViews();
  effect.checkTempo();

  // Whatever other threads left for an earlier window is stale now.
  guiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  pendingParameters.store(0, std::memory_order_relaxed);
  pendingMessages.store(0, std::memory_order_relaxed);
  pendingPreset.store(-1, std::memory_order_relaxed);
  traces.discard();

  // Until this store setParameter returns at once, so other threads can leave nothing between the
  // clearing above and this point.
  opened.store(true, std::memory_order_release);
  // The 0.0f is not shown: for a parameter index setParameter ignores the value and
  // reflectParameter reads the effect's own. guiThread was set above, so this happens directly and
  // not at the next idle.
  for (int32_t i = 0; i < kNumParams; ++i) setParameter(i, 0.0f);
}

void SorvoFilterEdit::add(CControl* view) { frame->addView(view); }

template <typename Control>
Control* SorvoFilterEdit::addParameterControl(Control* control) {
  // The tag doubles as the index by which showParameter finds the control, so it has to be a
  // parameter number. Controls with other tags go through add alone.
  parameterControls[control->getTag()] = control;
  add(control);
  return control;
}

// The 44 views in drawing order, each at the corner of its box in the layout
// the skin is painted from, scaled. Rectangles take their extent from the
// bitmap sizes (the bitmaps are painted at their boxes' scaled sizes); the
// slider travels are the body's length less the far side of handle 166.
void SorvoFilterEdit::createViews() {
  const auto at = [this](int v) { return skin::scaled(v, scale); };
  const auto whole = [this](const skin::Box& box) {
    const skin::Box s = skin::scaledBox(box, scale);
    return CRect{s.left, s.top, s.right, s.bottom};
  };
  // images is the number of pictures stacked in the bitmap, of which the view shows one: a bitmap
  // 40 pixels high with 2 images gives a view 20 high.
  const auto sized = [&](const skin::Box& box, int32_t id, int32_t images = 1) {
    return CRect{at(box.left), at(box.top), at(box.left) + W(id), at(box.top) + H(id) / images};
  };
  // The travel runs from the body's left edge to its width less the height of bitmap 166, also for
  // sliders whose handle is 170. With a body 120 wide and a height of 20, that is 0 to 100 from
  // the left edge.
  const auto horizontal = [&](int32_t tag, const skin::Box& box, int32_t body, int32_t handle) {
    return addParameterControl(new CHorizontalSlider(
        sized(box, body), this, tag, at(box.left), at(box.left) + W(body) - H(166),
        bitmap(handle), bitmap(body), {0, 0}, kLeft));
  };
  // body 0: the background from the slider's own top-left corner.
  const auto vertical = [&](int32_t tag, const skin::Box& box, int32_t body, int32_t handle) {
    const CRect place = body ? sized(box, body) : whole(box);
    // Without a body of its own the slider is given the window's background, offset to its own
    // corner, so that what it paints behind the handle matches the panel around it.
    CBitmap* bodyBitmap = bitmap(body ? body : kBackgroundBitmap);
    const CPoint origin = body ? CPoint{0, 0} : CPoint{place.left, place.top};
    return addParameterControl(new CVerticalSlider(place, this, tag, place.top,
                                                   place.top + place.height() - W(166),
                                                   bitmap(handle), bodyBitmap, origin, kBottom));
  };
  const auto verticalSwitch = [&](int32_t tag, const skin::Box& box, int32_t id) {
    // The bitmap holds one picture per position: 60 pixels with 3 positions makes pictures 20
    // high. The bitmap's height should therefore divide evenly by the count.
    const int32_t positions = switchPositions(tag);
    return addParameterControl(new CVerticalSwitch(sized(box, id, positions), this, tag,
                                                   positions, H(id) / positions, positions,
                                                   bitmap(id), {at(box.left), at(box.top)}));
  };
  // Meters are not entered in parameterControls: their values come as messages through
  // postMessage, not from the effect's parameters.
  const auto meter = [&](const skin::Box& box, int32_t lit, int32_t unlit, int32_t segments) {
    auto* view = new CVuMeter(sized(box, unlit), bitmap(lit), bitmap(unlit), segments, kVertical);
    view->setDecreaseStepValue(kMeterDecreaseStep);
    add(view);
    return view;
  };
  // Tags here lie above the parameters, so valueChanged sends a press to setParameter and on to
  // actOnButton rather than to the host. sizeId names the bitmap that gives the extent, which may
  // differ from the one shown.
  const auto pushButton = [&](int32_t tag, const skin::Box& box, int32_t id, int32_t sizeId) {
    auto* view = new CKickButton(sized(box, sizeId, 2), this, tag, H(sizeId) / 2, bitmap(id),
                                 {0, 0});
    add(view);
    return view;
  };
  const auto onOff = [&](int32_t tag, const skin::Box& box, int32_t id) {
    return addParameterControl(new COnOffButton(sized(box, id, 2), this, tag, bitmap(id)));
  };

  // Views are added in the order of these statements, and that is the drawing order, so moving a
  // line can change what lies on top.
  decaySlider = horizontal(kDecay, skin::kDecaySlider, 151, 166);
  holdSlider = horizontal(kHold, skin::kHoldSlider, 150, 166);
  filterQSlider = horizontal(kFilterQ, skin::kFilterQSlider, 147, 170);
  lpHpSlider = horizontal(kLpHp, skin::kLpHpSlider, 148, 170);
  bpLevelSlider = horizontal(kBpLevel, skin::kBpLevelSlider, 149, 170);
  startFreqSlider = vertical(kStartFreq, skin::kStartFreqSlider, 152, 166);
  endFreqSlider = vertical(kEndFreq, skin::kEndFreqSlider, 153, 166);
  lfoAmountSlider = vertical(kLfoAmount, skin::kLfoAmountSlider, 154, 167);
  lfoDelaySlider = vertical(kLfoDelay, skin::kLfoDelaySlider, 155, 167);
  lfoFreqSlider = vertical(kLfoFreq, skin::kLfoFreqSlider, 156, 167);
  selectivitySlider = vertical(kSelectivity, skin::kSelectivitySlider, 158, 169);
  thresholdSlider = vertical(kThreshold, skin::kThresholdSlider, 157, 168);
  dryWetSlider = vertical(kDryWet, skin::kDryWetSlider, 160, 170);
  filterVolSlider = vertical(kFilterVol, skin::kFilterVolSlider, 161, 170);
  envSpeedSlider = vertical(kEnvSpeed, skin::kEnvSpeedSlider, 0, 167);
  envModSlider = vertical(kEnvMod, skin::kEnvModSlider, 0, 167);
  const skin::Box& attack = skin::kAttackSlider;
  // Unlike the other horizontal sliders it subtracts its own handle's width, W(145), from the
  // travel. Bitmap 159 gives only its extent; the picture behind the handle is the window's
  // background at the slider's corner.
  attackSlider = addParameterControl(new CHorizontalSlider(
      sized(attack, 159), this, kAttack, at(attack.left), at(attack.left) + W(159) - W(145),
      bitmap(145), bitmap(kBackgroundBitmap), {at(attack.left), at(attack.top)}, kLeft));
  lfoSyncSwitch = verticalSwitch(kLfoSync, skin::kLfoSyncSwitch, 139);
  endFlipSwitch = verticalSwitch(kEndFlip, skin::kEndFlipSwitch, 140);
  startFlipSwitch = verticalSwitch(kStartFlip, skin::kStartFlipSwitch, 140);
  trigSyncSwitch = verticalSwitch(kTrigSync, skin::kTrigSyncSwitch, 141);
  lfoFreqSourceSwitch = verticalSwitch(kLfoFreqSource, skin::kLfoSourceSwitch, 142);
  dynaQSwitch = verticalSwitch(kDynaQ, skin::kDynaQSwitch, 173);
  thresholdMeter = meter(skin::kThresholdMeter, 162, 163, skin::kMeterSegments);
  selectivityMeter = meter(skin::kSelectivityMeter, 164, 165, skin::kMeterSegments);
  clipLamp = meter(skin::kClipLamp, 174, 175, 1);
  // The black square reaches a pixel above and right of the view at scale 1,
  // as the bezel painted around it.
  const skin::Box& curve = skin::kCurveView;
  const CRect plate{at(curve.left), at(curve.top - 1), at(curve.right + 1), at(curve.bottom)};
  curveView = new CCurveView(whole(curve), plate, scale, this, kCurveViewTag);
  add(curveView);
  envModResetButton = pushButton(kEnvModReset, skin::kEnvModResetButton, 137, 137);
  // Button k sends kPreset1 + k and shows bitmap 129 + k, so k = 2 shows 131; all of them take the
  // size of 129.
  for (int32_t k = 0; k < kNumFactoryPrograms; ++k)
    presetButtons[k] = pushButton(kPreset1 + k, skin::presetButton(k), 129 + k, 129);
  startIsEndButton = onOff(kStartIsEnd, skin::kStartIsEndButton, 138);
  clipButton = onOff(kClip, skin::kClipButton, 144);
  lfoSyncFlipButton = onOff(kLfoSyncFlip, skin::kLfoSyncFlipButton, 143);
  lfoRangeButton = onOff(kLfoRange, skin::kLfoRangeButton, 178);
  midiTrigButton = onOff(kMidiTrig, skin::kMidiTrigButton, 172);
  midiTrackButton = onOff(kMidiTrack, skin::kMidiTrackButton, 171);
  midiVelocButton = onOff(kMidiVeloc, skin::kMidiVelocButton, 177);
  tempoDisplay = new CParamDisplay(whole(skin::kTempoDisplay), bitmap(146), kShadowText);
  tempoDisplay->setFont(kTempoFont);
  tempoDisplay->setFontColor(kWhiteCColor);
  tempoDisplay->setShadowColor(kBlackCColor);
  tempoDisplay->setHoriAlign(kCenterText);
  tempoDisplay->setStringConvert(bpmConvert);
  tempoDisplay->setTextScale(scale);
  add(tempoDisplay);
}

void SorvoFilterEdit::close() {
  // Comes first so that setParameter calls arriving from now on return before they look at a view
  // or leave a message.
  opened.store(false, std::memory_order_release);
  AEffGUIEditor::close();
  forgetViews();
}

// After the frame deleted the views.
void SorvoFilterEdit::forgetViews() {
  scaleMenu = nullptr;
  chosenEntry = -1;
  scaleMenuAnswered = false;
  curveView = nullptr;
  // Empties the slots as well, which lets the next loadControlBitmaps fill them for whatever scale
  // is then set.
  releaseControlBitmaps();
  selectivityMeter = nullptr;
  thresholdMeter = nullptr;
  // The remaining references died with the frame as well; clearing them keeps
  // a stray use from reaching freed views.
  decaySlider = holdSlider = attackSlider = filterQSlider = lpHpSlider = bpLevelSlider = nullptr;
  startFreqSlider = endFreqSlider = lfoAmountSlider = lfoDelaySlider = lfoFreqSlider = nullptr;
  thresholdSlider = selectivitySlider = dryWetSlider = filterVolSlider = nullptr;
  envSpeedSlider = envModSlider = nullptr;
  lfoSyncSwitch = trigSyncSwitch = lfoFreqSourceSwitch = endFlipSwitch = startFlipSwitch =
      dynaQSwitch = nullptr;
  clipLamp = nullptr;
  for (CKickButton*& button : presetButtons) button = nullptr;
  startIsEndButton = clipButton = lfoSyncFlipButton = midiTrackButton = midiTrigButton =
      midiVelocButton = lfoRangeButton = nullptr;
  tempoDisplay = nullptr;
  envModResetButton = nullptr;
  for (CControl*& control : parameterControls) control = nullptr;
}

void SorvoFilterEdit::beginEdit(int32_t tag) { effect.beginEdit(tag); }

void SorvoFilterEdit::endEdit(int32_t tag) { effect.endEdit(tag); }

void SorvoFilterEdit::valueChanged(CDrawContext*, CControl* control) {
  // The menu goes when the frame is done with the click, at the next idle.
  if (control == scaleMenu) {
    const float entry = control->getValue();
    // A negative value means that no entry was chosen; idle then only closes the menu.
    chosenEntry = entry >= 0.0f ? static_cast<int32_t>(entry) : -1;
    scaleMenuAnswered = true;
    return;
  }
  const int32_t tag = control->getTag();
  const float value = control->getValue();
  // Numbers from kNumParams up are the editor's own buttons and messages, which the host has no
  // parameter for. The rest go to the effect, which tells the host.
  if (tag >= kNumParams)
    setParameter(tag, value);
  else
    effect.setParameterAutomated(tag, value);
  control->setDirty(true);
}

void SorvoFilterEdit::idle() {
  if (scaleMenuAnswered) {
    // Copied before closeScaleMenu, which sets chosenEntry back to -1. The menu has to be gone
    // before the choice is applied, since a new scale replaces all views.
    const int32_t entry = chosenEntry;
    closeScaleMenu();
    if (entry >= 0) chooseScaleEntry(entry);
  }
  AEffGUIEditor::idle();
}

void SorvoFilterEdit::contextClickOnBackground(CPoint where) {
  // An open menu blocks a second one, so scaleMenu is the only menu to keep track of.
  if (isOpened() && frame && scaleMenu == nullptr) openScaleMenu(where);
}

void SorvoFilterEdit::openScaleMenu(CPoint where) {
  std::vector<std::string> entries;
  // -1 marks no entry. That happens when the scale in use, say 1.4 from a stored session, is not
  // one of the menu's.
  int32_t marked = scaleChoice.followScreen ? kFollowScreenEntry : -1;
  for (int32_t i = 0; i < kFollowScreenEntry; ++i) {
    // 1.25 gives "125 %". The cast cuts off decimals, so a scale added to kMenuScales should be a
    // whole percentage that survives the multiplication exactly.
    entries.push_back(std::to_string(static_cast<int>(kMenuScales[i] * 100.0)) + " %");
    if (!scaleChoice.followScreen && kMenuScales[i] == scale) marked = i;
  }
  entries.emplace_back("Follow the screen");
  // The menu's view covers the whole window, from its corner to the width and height of rect.
  scaleMenu = new CPopupMenu({0, 0, rect.width(), rect.height()}, where, std::move(entries),
                             marked, scale, this, kScaleMenuTag);
  add(scaleMenu);
}

void SorvoFilterEdit::closeScaleMenu() {
  if (frame && scaleMenu) frame->removeView(scaleMenu);
  scaleMenu = nullptr;
  chosenEntry = -1;
  scaleMenuAnswered = false;
}

void SorvoFilterEdit::chooseScaleEntry(int32_t entry) {
  if (entry < 0 || entry >= kScaleMenuEntries) return;
  const ScaleChoice choice =
      entry == kFollowScreenEntry ? ScaleChoice{true, 1.0} : ScaleChoice{false, kMenuScales[entry]};
  // The default for new instances, whether or not this host lets the window grow.
  writeScaleChoice(editorSettingsPath(), choice);
  applyScaleChoice(choice);
}

// The choice is remembered even when the host refuses the size; scale then stays as it was, and
// nothing is stored with the effect's state.
void SorvoFilterEdit::applyScaleChoice(const ScaleChoice& choice) {
  scaleChoice = choice;
  if (resizeTo(heldToRange(choice.followScreen ? screenScale() : choice.scale)))
    effect.storeEditorScale(static_cast<float>(scale));
}

void SorvoFilterEdit::adoptStoredScale(float stored) {
  // Zero, negative numbers and NaN are ignored. Rounding also undoes the float's error: 1.1f is
  // about 1.10000002 as a double and comes back as 1.1. The user's settings file is not written
  // here.
  if (stored > 0.0f) resizeTo(heldToRange(stored));
}

bool SorvoFilterEdit::resizeTo(double wanted) {
  // Already being there counts as success, so applyScaleChoice still stores a scale the user picks
  // again.
  if (wanted == scale) return true;
  const int32_t width = skin::scaled(backgroundBitmap->getWidth(), wanted);
  const int32_t height = skin::scaled(backgroundBitmap->getHeight(), wanted);
  // The host is asked before anything changes, so a refusal leaves the window and its views
  // untouched. Without a window there is nothing to ask, and the scale simply holds for the next
  // open.
  if (frame && !effect.requestEditorSize(width, height)) return false;
  setScale(wanted);
  return true;
}

void SorvoFilterEdit::setScale(double newScale) {
  newScale = heldToRange(newScale);
  if (newScale == scale) return;
  scale = newScale;
  // With no window the new rectangle is all there is to do; open loads the bitmaps for the scale.
  if (frame == nullptr) {
    rect = windowRect();
    return;
  }
  // The same window takes the new size with views made anew for it; what the
  // engine sent last is shown again.
  opened.store(false, std::memory_order_release);
  rect = windowRect();
  frame->resize(rect);
  // Must come before showViews, which would otherwise find the bitmap slots filled and build the
  // new views from the old scale's pictures.
  forgetViews();
  showViews();
  // Set after showViews, which clears all pending messages. The level and tempo atomics still hold
  // the last values, so the new meters, lamp and display get them at the next update.
  pendingMessages.fetch_or(kNewSelectivityLevel | kNewThresholdLevel | kNewClipLevel | kNewTempo,
                           std::memory_order_release);
}

// Sorts an index into three ranges: parameters, the editor's buttons, and engine messages. The
// value matters only for the last. Calls while no window is open are dropped, and open reads all
// parameters anew.
void SorvoFilterEdit::setParameter(int32_t index, float value) {
  if (!isOpened()) return;
  if (index < 0 || index > kLastMessage) return;
  if (index < kNumParams) {
    // Off the GUI thread a parameter leaves one bit, so several changes before an idle merge into
    // one and the effect's latest value is shown. The bits sit in 32, which kNumParams must not
    // exceed.
    if (onGuiThread())
      reflectParameter(index);
    else
      pendingParameters.fetch_or(1u << index, std::memory_order_release);
    return;
  }
  if (index >= kEnvModReset && index <= kPreset8) {
    if (onGuiThread()) {
      actOnButton(index);
    } else if (index == kEnvModReset) {
      pendingMessages.fetch_or(kEnvModResetRequested, std::memory_order_release);
    } else {
      // One slot, not a queue: of two presets sent before the next idle, only the later is loaded.
      pendingPreset.store(index - kPreset1, std::memory_order_release);
    }
    return;
  }
  postMessage(index, value);
}

// The value is stored before its bit is set with release order, so applyPendingUpdates, which
// takes the bits with acquire, sees that value or a newer one. Intermediate levels may be skipped.
void SorvoFilterEdit::postMessage(int32_t index, float value) {
  switch (index) {
    case kMeterSelectivity:
      selectivityLevel.store(value, std::memory_order_relaxed);
      pendingMessages.fetch_or(kNewSelectivityLevel, std::memory_order_release);
      break;
    case kMeterThreshold:
      thresholdLevel.store(value, std::memory_order_relaxed);
      pendingMessages.fetch_or(kNewThresholdLevel, std::memory_order_release);
      break;
    case kLampClip:
      clipLevel.store(value, std::memory_order_relaxed);
      pendingMessages.fetch_or(kNewClipLevel, std::memory_order_release);
      break;
    case kTraceValue:
      // Queued rather than overwritten, because each value is a point of the curve and must not be
      // replaced by the next.
      traces.push(value);
      break;
    case kTempoDisplay:
      tempo.store(value, std::memory_order_relaxed);
      pendingMessages.fetch_or(kNewTempo, std::memory_order_release);
      break;
    case kClearDisplay:
      // Clearing puts both meters to zero along with the traces; the clip lamp and the tempo keep
      // their last values.
      selectivityLevel.store(0.0f, std::memory_order_relaxed);
      thresholdLevel.store(0.0f, std::memory_order_relaxed);
      pendingMessages.fetch_or(kClearRequested | kNewSelectivityLevel | kNewThresholdLevel,
                               std::memory_order_release);
      break;
    default:  // 30, 31 and 35 carry nothing
      break;
  }
}

// Each exchange takes the waiting bits and resets them in one step, so one set meanwhile is kept
// for the next call. Parameters come first, then a preset, then messages, the traces and the
// clear.
void SorvoFilterEdit::applyPendingUpdates() {
  if (!isOpened()) return;
  uint32_t parameters = pendingParameters.exchange(0, std::memory_order_acquire);
  // Bit i stands for parameter i: a value of 5, binary 101, reflects parameters 0 and 2, and the
  // loop ends once no bits are left.
  for (int32_t i = 0; parameters != 0; ++i, parameters >>= 1)
    if (parameters & 1u) reflectParameter(i);

  const int32_t preset = pendingPreset.exchange(-1, std::memory_order_acquire);
  if (preset >= 0) actOnButton(kPreset1 + preset);

  const uint32_t messages = pendingMessages.exchange(0, std::memory_order_acquire);
  if (messages & kEnvModResetRequested) actOnButton(kEnvModReset);
  if ((messages & kNewSelectivityLevel) && selectivityMeter)
    selectivityMeter->setValue(selectivityLevel.load(std::memory_order_relaxed));
  if ((messages & kNewThresholdLevel) && thresholdMeter)
    thresholdMeter->setValue(thresholdLevel.load(std::memory_order_relaxed));
  if ((messages & kNewClipLevel) && clipLamp)
    clipLamp->setValue(clipLevel.load(std::memory_order_relaxed));
  if ((messages & kNewTempo) && tempoDisplay) {
    tempoDisplay->setStringConvert(bpmConvert);
    tempoDisplay->setValue(tempo.load(std::memory_order_relaxed));
  }
  // The queue is drained even when there is no curve view, so old points do not pile up in it.
  traces.drain([this](float v) {
    if (curveView) curveView->setTrace(v);
  });
  if ((messages & kClearRequested) && curveView) curveView->clear();
}

void SorvoFilterEdit::showParameter(int32_t index) {
  // Reads the value back from the effect, so the control shows what the effect holds and not what
  // was asked for. Parameters without a control are skipped.
  if (CControl* control = parameterControls[index]) control->setValue(effect.getParameter(index));
}

// Refreshes a parameter together with those it is tied to on screen: start and end frequency as a
// pair, attack, hold and decay as three. Each is read again from the effect, so a change of one
// that moved another shows in both. Needs the GUI thread.
void SorvoFilterEdit::reflectParameter(int32_t index) {
  const auto levels = [this](bool endFirst) {
    if (curveView == nullptr) return;
    if (endFirst) curveView->setEnd(effect.getParameter(kEndFreq));
    curveView->setStart(effect.getParameter(kStartFreq));
    if (!endFirst) curveView->setEnd(effect.getParameter(kEndFreq));
  };
  // The curve view's shape position is fed from kHold and its decay from kDecay; the flag only
  // decides which is set first.
  const auto positions = [this](bool shapeFirst) {
    if (curveView == nullptr) return;
    if (shapeFirst) curveView->setShape(effect.getParameter(kHold));
    curveView->setDecay(effect.getParameter(kDecay));
    if (!shapeFirst) curveView->setShape(effect.getParameter(kHold));
  };
  switch (index) {
    case kStartIsEnd:
    case kStartFreq:
      showParameter(index);
      // For kStartFreq itself the line above has already shown it.
      if (index == kStartIsEnd) showParameter(kStartFreq);
      showParameter(kEndFreq);
      levels(false);
      break;
    case kEndFreq:
      showParameter(kEndFreq);
      showParameter(kStartFreq);
      levels(true);
      break;
    case kAttack:
      showParameter(kAttack);
      showParameter(kHold);
      showParameter(kDecay);
      positions(false);
      break;
    case kHold:
      showParameter(kHold);
      showParameter(kDecay);
      showParameter(kAttack);
      positions(true);
      break;
    case kDecay:
      showParameter(kDecay);
      showParameter(kHold);
      showParameter(kAttack);
      positions(false);
      break;
    case kStartFlip:
      showParameter(kStartFlip);
      if (curveView) curveView->setStartMode(effect.getParameter(kStartFlip));
      break;
    case kEndFlip:
      showParameter(kEndFlip);
      if (curveView) curveView->setEndMode(effect.getParameter(kEndFlip));
      break;
    case kLfoFreq:
      showParameter(kLfoFreq);
      // The effect puts the frequency source back to "Manual" itself.
      if (lfoFreqSourceSwitch) lfoFreqSourceSwitch->setValue(0.0f);
      break;
    default:
      showParameter(index);
      break;
  }
}

// Takes kEnvModReset or one of the presets, nothing else, as the row is used as an array index
// unchecked. setParameter and applyPendingUpdates keep to that range.
void SorvoFilterEdit::actOnButton(int32_t index) {
  if (index == kEnvModReset) {
    resetEnvMod();
    return;
  }
  const int32_t row = index - kPreset1;
  // Null while no views exist, in which case no parameters are set.
  if (presetButtons[row]) loadPreset(row);
  effect.updateDisplay();
}

void SorvoFilterEdit::resetEnvMod() {
  // The middle of the EnvMod range; the host is not told.
  if (envModSlider) effect.setParameter(kEnvMod, 0.5f);
}

void SorvoFilterEdit::loadPreset(int32_t row) {
  // Every parameter goes through the automated call, so the host hears of each one; row must be a
  // valid factory program.
  for (int32_t i = 0; i < kNumParams; ++i) effect.setParameterAutomated(i, fProgramValues[row][i]);
}

bool SorvoFilterEdit::writeSnapshot(const char* path) {
  // The picture comes from the frame, so there is none to write without an open window.
  if (!isOpened() || frame == nullptr) return false;
  doIdleStuff();
  return frame->writePng(path);
}
