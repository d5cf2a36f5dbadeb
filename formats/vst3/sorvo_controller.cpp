/*
 * Answers the host's questions about parameters, programs and texts from the mirror, a full
 * plug-in core kept on the controller's side. Values outside the catalogue sit beside it in
 * extraValues. Host changes arrive through setParamNormalized and the state calls; editor changes
 * update the mirror first and then reach the host's handler as gestures. The link to the processor
 * arrives through connect or notify, carries restored state, editor scale and tempo requests, and
 * must be dropped before the controller goes away.
 */
#include "formats/vst3/sorvo_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "formats/vst3/component_state.h"
#include "formats/vst3/sorvo_view.h"
#include "formats/vst3/state_stream.h"
#include "formats/vst3/utf16_copy.h"

namespace drovanelle_vst3 {

namespace {

// The divisor between program numbers and normalized values: program 0 is 0.0 and the last program
// is 1.0.
constexpr int32_t kLastProgram = kNumPrograms - 1;
// In the order of kMappedControllers (6, 100, 101, 121, 123), since getParameterInfo picks a title
// by the id's distance from kFirstControllerParam.
constexpr const char* kMappedControllerTitles[kMappedControllerCount] = {
    "MIDI Data Entry", "MIDI RPN LSB", "MIDI RPN MSB", "MIDI Reset Controllers",
    "MIDI All Notes Off"};

// Where a copy of the tier that only answers texts sends its messages.
class QuietOutput final : public PluginOutput {
 public:
  void parameterChangedByEffect(int32_t, float) override {}
  void editorMessage(int32_t, float) override {}
};

// ParamID is unsigned, so a negative index cast to it becomes a huge number and fails this test
// too. The callers that index by tag rely on that.
bool isCatalogued(vst3::ParamID id) { return id < static_cast<vst3::ParamID>(kNumParams); }

// The steps of a parameter as the format counts them (0: continuous).
int32_t stepsOf(vst3::ParamID id) {
  if (isCatalogued(id)) {
    const int32_t positions = PluginCore::parameterSteps(static_cast<int32_t>(id));
    // Steps are the gaps between positions: 5 positions make 4 steps, while 0 or 1 position counts
    // as continuous.
    return positions > 1 ? positions - 1 : 0;
  }
  if (id == kProgramParam) return kLastProgram;
  if (id == kBypassParam) return 1;
  return 0;
}

// "%", "Hz", or nothing for the four blanks.
std::string unitsOf(int32_t index) {
  std::string label = PluginCore::parameterLabel(index);
  label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
  return label;
}

// Rounds instead of truncating, so a value made as program / kLastProgram gives back the same
// program despite floating-point error.
int32_t programOf(double normalized) {
  return std::clamp(static_cast<int32_t>(std::lround(normalized * kLastProgram)), 0, kLastProgram);
}

}  // namespace

SorvoController::SorvoController() {
  // A slot in extraValues is the id less kNumParams: program 0, bypass 1, pitch bend 2, the mapped
  // controllers from 3.
  extraValues[kProgramParam - kNumParams] = static_cast<double>(PluginCore::kStartupProgram) / kLastProgram;
  // The bend's rest position is 8192 of 16383, about 0.50003; a plain 0.5 would fall between two
  // bend values.
  extraValues[kPitchBendParam - kNumParams] = 8192.0 / kBendRange;
}

SorvoController::~SorvoController() {
  // A host may drop the controller without disconnect or terminate, and the processor must not
  // keep a display receiver that is gone. After either call this does nothing.
  releaseLink();
  if (handler != nullptr) handler->release();
}

vst3::tresult SorvoController::queryInterface(const char* id, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  // FUnknown is a base of several interfaces here, so both ids are answered through
  // IEditController; asking for FUnknown thus gives the same pointer each time.
  if (vst3::sameUid(id, vst3::FUnknown::iid) || vst3::sameUid(id, vst3::IPluginBase::iid)) {
    *object = static_cast<vst3::IEditController*>(this);
    addRef();
    return vst3::kResultOk;
  }
  if (offerInterface<vst3::IEditController>(id, this, object) ||
      offerInterface<vst3::IMidiMapping>(id, this, object) ||
      offerInterface<vst3::IUnitInfo>(id, this, object) ||
      offerInterface<vst3::IConnectionPoint>(id, this, object)) {
    return vst3::kResultOk;
  }
  return noInterface(object);
}

vst3::tresult SorvoController::initialize(vst3::FUnknown*) { return vst3::kResultOk; }

vst3::tresult SorvoController::terminate() {
  // Both steps leave null pointers behind, so a second terminate or the destructor finds nothing
  // more to release.
  releaseLink();
  setComponentHandler(nullptr);
  return vst3::kResultOk;
}

// Shared by setComponentState and setState. The bypass and program values change only once the
// mirror has accepted the blob, so a refused state leaves them as they were.
bool SorvoController::mirrorComponentState(std::span<const uint8_t> bytes) {
  const std::optional<ComponentState> split = splitComponentState(bytes);
  if (!split || mirror.restoreState(split->blob) != StateRefusal::kAccepted) return false;
  extraValues[kBypassParam - kNumParams] = split->bypassed ? 1.0 : 0.0;
  // The program slot is taken from the restored mirror, so that the Program parameter agrees with
  // the state just loaded.
  extraValues[kProgramParam - kNumParams] =
      static_cast<double>(mirror.currentProgram()) / kLastProgram;
  return true;
}

vst3::tresult SorvoController::setComponentState(vst3::IBStream* state) {
  return mirrorComponentState(readStream(state, kComponentStateBytes)) ? vst3::kResultOk
                                                                       : vst3::kResultFalse;
}

vst3::tresult SorvoController::setState(vst3::IBStream* state) {
  const std::vector<uint8_t> bytes = readStream(state, kComponentStateBytes);
  // An empty read counts as success and changes nothing.
  if (bytes.empty()) return vst3::kResultOk;
  if (!mirrorComponentState(bytes)) return vst3::kResultFalse;
  // The processor gets the same bytes, bypass word included, after the mirror has accepted them.
  // Its answer is not used, and without a link only the controller's side changes.
  if (link != nullptr) link->restoreComponentState(bytes);
  return vst3::kResultOk;
}

vst3::tresult SorvoController::getState(vst3::IBStream* state) {
  // The bypass is not part of the mirror's blob, so it is read from its slot, where 0.5 and above
  // means on.
  const bool bypassed = extraValues[kBypassParam - kNumParams] >= 0.5;
  const std::vector<uint8_t> bytes = encodeComponentState(mirror.saveState(), bypassed);
  return writeStream(state, bytes) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult SorvoController::getParameterInfo(int32_t index, vst3::ParameterInfo& info) {
  if (index < 0 || index >= kParameterCount) return vst3::kInvalidArgument;
  // Index and id are the same number for each parameter, which is why the branches below can use
  // either.
  const auto id = static_cast<vst3::ParamID>(index);
  info = vst3::ParameterInfo{};
  info.id = id;
  info.unitId = vst3::kRootUnitId;
  info.stepCount = stepsOf(id);
  if (isCatalogued(id)) {
    copyUtf16(PluginCore::parameterName(index), info.title);
    copyUtf16(PluginCore::parameterName(index), info.shortTitle);
    copyUtf16(unitsOf(index).c_str(), info.units);
    info.defaultNormalizedValue = PluginCore::parameterDefault(index);
    info.flags = vst3::ParameterInfo::kCanAutomate;
    // A two-position parameter has one step and stays a plain switch; three positions or more are
    // shown as a list.
    if (info.stepCount > 1) info.flags |= vst3::ParameterInfo::kIsList;
  } else if (id == kProgramParam) {
    copyUtf16("Program", info.title);
    copyUtf16("Program", info.shortTitle);
    info.defaultNormalizedValue = extraValues[0];
    info.flags = vst3::ParameterInfo::kIsProgramChange | vst3::ParameterInfo::kIsList;
  } else if (id == kBypassParam) {
    copyUtf16("Bypass", info.title);
    copyUtf16("Bypass", info.shortTitle);
    info.flags = vst3::ParameterInfo::kCanAutomate | vst3::ParameterInfo::kIsBypass;
  } else {
    const char* title = id == kPitchBendParam ? "MIDI Pitch Bend"
                                              : kMappedControllerTitles[id - kFirstControllerParam];
    copyUtf16(title, info.title);
    copyUtf16(title, info.shortTitle);
    // The defaults are rest positions: the bend's centre, as in the constructor, and zero for the
    // controllers.
    info.defaultNormalizedValue = id == kPitchBendParam ? 8192.0 / kBendRange : 0.0;
    info.flags = vst3::ParameterInfo::kIsHidden;
  }
  return vst3::kResultOk;
}

vst3::tresult SorvoController::getParamStringByValue(vst3::ParamID id, vst3::ParamValue normalized,
                                                     vst3::String128 text) {
  if (text == nullptr || id >= static_cast<vst3::ParamID>(kParameterCount))
    return vst3::kInvalidArgument;
  normalized = std::clamp(normalized, 0.0, 1.0);
  char ascii[128] = {};
  if (isCatalogued(id)) {
    // The text depends on the other settings too (a synced rate shows a
    // note value): a copy of the mirror given the value tells it.
    QuietOutput quiet;
    auto copy = std::make_unique<PluginCore>(quiet);
    // Restoring first and setting the one value afterwards keeps the other settings as they are
    // now, and the mirror itself is not touched by a mere question.
    copy->restoreState(mirror.saveState());
    copy->setParameter(static_cast<int32_t>(id), static_cast<float>(normalized));
    if (!copy->parameterDisplay(static_cast<int32_t>(id), ascii, sizeof ascii))
      return vst3::kResultFalse;
  } else if (id == kProgramParam) {
    // Writes straight into the caller's text, so the copy at the end is skipped.
    getProgramName(kProgramListId, programOf(normalized), text);
    return vst3::kResultOk;
  } else if (id == kBypassParam) {
    std::snprintf(ascii, sizeof ascii, "%s", normalized >= 0.5 ? "On" : "Off");
  } else {
    const double range = id == kPitchBendParam ? kBendRange : kControllerRange;
    // Shows the raw MIDI number: a bend of 8192 / 16383 reads "8192", and a controller at 1.0
    // reads "127".
    std::snprintf(ascii, sizeof ascii, "%ld", std::lround(normalized * range));
  }
  copyUtf16(ascii, text, 128);
  return vst3::kResultOk;
}

vst3::tresult SorvoController::getParamValueByString(vst3::ParamID id, vst3::char16* text,
                                                     vst3::ParamValue& normalized) {
  if (text == nullptr) return vst3::kInvalidArgument;
  const std::string ascii = asciiOf(text);
  if (isCatalogued(id)) {
    const std::optional<float> value = mirror.parameterValueOfText(static_cast<int32_t>(id), ascii.c_str());
    if (!value) return vst3::kResultFalse;
    normalized = *value;
    return vst3::kResultOk;
  }
  if (id == kProgramParam) {
    // Compares with the very names getProgramName shows, numbering of user programs included, so a
    // displayed text finds its program again. If two names are equal, the lower program wins.
    for (int32_t program = 0; program < kNumPrograms; ++program) {
      vst3::String128 name{};
      getProgramName(kProgramListId, program, name);
      if (asciiOf(name) == ascii) {
        normalized = static_cast<double>(program) / kLastProgram;
        return vst3::kResultOk;
      }
    }
    return vst3::kResultFalse;
  }
  // The match is exact, capitals included. The hidden MIDI parameters have no reading from text
  // and fall through to the refusal.
  if (id == kBypassParam && (ascii == "On" || ascii == "Off")) {
    normalized = ascii == "On" ? 1.0 : 0.0;
    return vst3::kResultOk;
  }
  return vst3::kResultFalse;
}

// With 4 steps, 0.6 becomes 2.4 and rounds to 2. Continuous parameters use the normalized value as
// their plain value.
vst3::ParamValue SorvoController::normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue normalized) {
  const int32_t steps = stepsOf(id);
  if (steps == 0) return normalized;
  return std::round(std::clamp(normalized, 0.0, 1.0) * steps);
}

// The inverse: with 4 steps, 3 gives 0.75, and 7 is held to 4 and gives 1.0. The early return for
// 0 steps also avoids a division by zero.
vst3::ParamValue SorvoController::plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plain) {
  const int32_t steps = stepsOf(id);
  if (steps == 0) return std::clamp(plain, 0.0, 1.0);
  return std::clamp(std::round(plain), 0.0, static_cast<double>(steps)) / steps;
}

vst3::ParamValue SorvoController::getParamNormalized(vst3::ParamID id) {
  if (isCatalogued(id)) return mirror.parameterValue(static_cast<int32_t>(id));
  // Ids past the last parameter read as 0.0, since this call has no way to report an error.
  if (id < static_cast<vst3::ParamID>(kParameterCount)) return extraValues[id - kNumParams];
  return 0.0;
}

vst3::tresult SorvoController::setParamNormalized(vst3::ParamID id, vst3::ParamValue normalized) {
  // Infinities and NaN are refused before the clamp, because std::clamp would let a NaN through
  // into the mirror.
  if (id >= static_cast<vst3::ParamID>(kParameterCount) || !std::isfinite(normalized))
    return vst3::kInvalidArgument;
  normalized = std::clamp(normalized, 0.0, 1.0);
  if (isCatalogued(id)) {
    mirror.setParameter(static_cast<int32_t>(id), static_cast<float>(normalized));
    return vst3::kResultOk;
  }
  extraValues[id - kNumParams] = normalized;
  // The mirror follows a program as the processor does; the host hears of
  // the new values from the processor's output changes, not from a restart
  // request, which a host loading the program may be unable to take.
  if (id == kProgramParam) mirror.selectProgram(programOf(normalized));
  return vst3::kResultOk;
}

vst3::tresult SorvoController::setComponentHandler(vst3::IComponentHandler* newHandler) {
  // The new handler's reference is taken before the old one is given up, so setting the same
  // handler again cannot drop its last reference in between.
  if (newHandler != nullptr) newHandler->addRef();
  if (handler != nullptr) handler->release();
  handler = newHandler;
  return vst3::kResultOk;
}

vst3::IPlugView* SorvoController::createView(vst3::FIDString name) {
  // One editor object, so one view at a time.
  if (name == nullptr || std::strcmp(name, vst3::kEditorViewType) != 0 || openView != nullptr)
    return nullptr;
  // No count is taken for openView, so the view has to report its end through viewClosed; until
  // then further requests get null. A failed allocation leaves it null, and a later call may try
  // again.
  openView = new (std::nothrow) SorvoView(*this);
  return openView;
}

void SorvoController::viewClosed(SorvoView* view) {
  // A view that is not the recorded one leaves the record alone.
  if (openView == view) openView = nullptr;
}

vst3::tresult SorvoController::getMidiControllerAssignment(int32_t busIndex, int16_t channel,
                                                           vst3::CtrlNumber controller,
                                                           vst3::ParamID& id) {
  // All 16 channels of bus 0 map to the same parameters, so the channel is not kept in the
  // resulting parameter change.
  if (busIndex != 0 || channel < 0 || channel > 15) return vst3::kResultFalse;
  if (controller == vst3::kPitchBend) {
    id = kPitchBendParam;
    return vst3::kResultOk;
  }
  for (int32_t i = 0; i < kMappedControllerCount; ++i) {
    if (controller == kMappedControllers[i]) {
      // The position in the table gives the id: controller 101 is at position 2, hence
      // kFirstControllerParam + 2.
      id = kFirstControllerParam + static_cast<vst3::ParamID>(i);
      return vst3::kResultOk;
    }
  }
  return vst3::kResultFalse;
}

vst3::tresult SorvoController::getUnitInfo(int32_t index, vst3::UnitInfo& info) {
  if (index != 0) return vst3::kInvalidArgument;
  info = vst3::UnitInfo{};
  info.id = vst3::kRootUnitId;
  info.parentUnitId = vst3::kNoParentUnitId;
  copyUtf16("Root", info.name);
  // Ties the root unit to the list that getProgramListInfo describes under the same id.
  info.programListId = kProgramListId;
  return vst3::kResultOk;
}

vst3::tresult SorvoController::getProgramListInfo(int32_t index, vst3::ProgramListInfo& info) {
  if (index != 0) return vst3::kInvalidArgument;
  info = vst3::ProgramListInfo{};
  info.id = kProgramListId;
  copyUtf16("Programs", info.name);
  info.programCount = kNumPrograms;
  return vst3::kResultOk;
}

// As the VST 2.4 build lists them: the factory names, the user programs
// numbered.
vst3::tresult SorvoController::getProgramName(vst3::ProgramListID list, int32_t program,
                                              vst3::String128 name) {
  // The mirror is asked before the arguments are checked; a null from it is taken as no such
  // program.
  const char* stored = mirror.programName(program);
  if (list != kProgramListId || stored == nullptr || name == nullptr) return vst3::kInvalidArgument;
  // The 8 extra bytes make room for the space and number after a user program's name; snprintf
  // cuts a longer text instead of overrunning.
  char text[kProgramNameBytes + 8];
  if (std::strcmp(stored, kUserProgramName) == 0)
    std::snprintf(text, sizeof text, "%s %ld", kUserProgramName, static_cast<long>(program - 8));
  else
    std::snprintf(text, sizeof text, "%s", stored);
  copyUtf16(text, name, 128);
  return vst3::kResultOk;
}

vst3::tresult SorvoController::getProgramInfo(vst3::ProgramListID, int32_t, const char*,
                                              vst3::String128) {
  return vst3::kResultFalse;
}

vst3::tresult SorvoController::hasProgramPitchNames(vst3::ProgramListID, int32_t) {
  return vst3::kResultFalse;
}

vst3::tresult SorvoController::getProgramPitchName(vst3::ProgramListID, int32_t, int16_t,
                                                   vst3::String128) {
  return vst3::kResultFalse;
}

vst3::tresult SorvoController::selectUnit(vst3::UnitID unit) {
  return unit == vst3::kRootUnitId ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult SorvoController::getUnitByBus(int32_t, int32_t, int32_t, int32_t, vst3::UnitID& unit) {
  // There is only the root unit, so every bus belongs to it, whatever the arguments.
  unit = vst3::kRootUnitId;
  return vst3::kResultOk;
}

vst3::tresult SorvoController::setUnitProgramData(int32_t, int32_t, vst3::IBStream*) {
  return vst3::kNotImplemented;
}

vst3::tresult SorvoController::connect(vst3::IConnectionPoint* other) {
  if (other == nullptr) return vst3::kInvalidArgument;
  void* answer = nullptr;
  // A proxy does not know this private id and fails the query. That is still a successful connect,
  // as the link can follow by message through notify.
  if (other->queryInterface(IProcessorLink::iid.data(), &answer) == vst3::kResultOk && answer) {
    auto* processor = static_cast<IProcessorLink*>(answer);
    takeLink(processor);
    // Gives back the query's reference; takeLink has added its own if it stored the pointer.
    processor->release();
  }
  return vst3::kResultOk;
}

vst3::tresult SorvoController::disconnect(vst3::IConnectionPoint*) {
  releaseLink();
  return vst3::kResultOk;
}

// The second way to the link. A different message, or one whose link attribute is missing or zero,
// is declined and leaves the current link in place.
vst3::tresult SorvoController::notify(vst3::IMessage* message) {
  if (message == nullptr || message->getMessageID() == nullptr ||
      std::strcmp(message->getMessageID(), kLinkMessageId) != 0)
    return vst3::kResultFalse;
  vst3::IAttributeList* attributes = message->getAttributes();
  int64_t address = 0;
  if (attributes == nullptr || attributes->getInt(kLinkAttribute, address) != vst3::kResultOk ||
      address == 0)
    return vst3::kResultFalse;
  takeLink(reinterpret_cast<IProcessorLink*>(static_cast<intptr_t>(address)));
  return vst3::kResultOk;
}

void SorvoController::takeLink(IProcessorLink* processor) {
  // The same processor may arrive by both connect and notify. Without this return, releaseLink
  // could give up its last reference before the addRef below.
  if (processor == link) return;
  releaseLink();
  processor->addRef();
  link = processor;
  link->setDisplayReceiver(this);
}

void SorvoController::releaseLink() {
  if (link == nullptr) return;
  // The display messages come on the audio thread, so they are stopped while the processor is
  // still held, before the reference goes. Clearing the pointer makes repeated calls harmless.
  link->setDisplayReceiver(nullptr);
  link->release();
  link = nullptr;
}

void SorvoController::setParameterAutomated(int32_t index, float value) {
  // Also keeps the index within the catalogue before it is used on gesture below.
  if (!isCatalogued(static_cast<vst3::ParamID>(index))) return;
  // The mirror takes the value even with no handler set, so getParamNormalized and getState report
  // the edit.
  mirror.setParameter(index, value);
  if (handler == nullptr) return;
  const auto id = static_cast<vst3::ParamID>(index);
  // An edit outside a gesture (a preset button's values) is a gesture of
  // its own, as the format asks.
  const bool alone = !gesture[index];
  if (alone) handler->beginEdit(id);
  handler->performEdit(id, value);
  if (alone) handler->endEdit(id);
}

void SorvoController::beginEdit(int32_t tag) {
  if (!isCatalogued(static_cast<vst3::ParamID>(tag))) return;
  // Marks the parameter as held, so the values that follow go out inside this one gesture instead
  // of each opening its own. The mark is set even without a handler.
  gesture[tag] = true;
  if (handler != nullptr) handler->beginEdit(static_cast<vst3::ParamID>(tag));
}

void SorvoController::endEdit(int32_t tag) {
  if (!isCatalogued(static_cast<vst3::ParamID>(tag))) return;
  // From here a further value for this parameter is again a gesture of its own.
  gesture[tag] = false;
  if (handler != nullptr) handler->endEdit(static_cast<vst3::ParamID>(tag));
}

bool SorvoController::requestEditorSize(int32_t width, int32_t height) {
  // With no view open there is nothing to resize, and the answer is false.
  return openView != nullptr && openView->requestSize(width, height);
}

void SorvoController::storeEditorScale(float scale) {
  // Kept on both sides, so the state the controller saves carries the scale even when no processor
  // is linked.
  mirror.setEditorScale(scale);
  if (link != nullptr) link->storeEditorScale(scale);
}

void SorvoController::checkTempo() {
  // Without a link the request is dropped, not remembered for a later connection.
  if (link != nullptr) link->checkTempo();
}

}  // namespace drovanelle_vst3
