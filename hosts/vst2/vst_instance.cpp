/*
 * Creates an effect through the module's entry, forwards host calls to its function pointers and
 * answers the calls it makes back. hostCallback is static: it finds the instance through the
 * effect's user field, or through a thread-local pointer while the entry runs, and passes the call
 * to answer(). Replies come from the profile, the current rate and block size, or the time source.
 * The forwarding methods don't check for a missing effect, so they may be used only after a
 * successful creation and before close().
 */
#include "hosts/vst2/vst_instance.h"

#include <algorithm>
#include <cstring>

namespace {

// During the entry call the effect record does not exist yet, so the
// instance being created is found here.
thread_local VstInstance* instanceBeingCreated = nullptr;

// The capacity counts the terminator and must be at least 1: with 64, at most 63 characters are
// copied and the rest is cut off.
void copyBounded(void* ptr, const std::string& text, std::size_t capacity) {
  if (ptr == nullptr) return;
  const std::size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(ptr, text.data(), length);
  static_cast<char*>(ptr)[length] = '\0';
}

}  // namespace

// Trailing bytes equal to the fill can't be told from untouched ones. "Gain" with its terminator
// has extent 4 in a zero-filled buffer, but 5 with another fill.
std::size_t WrittenText::extent() const {
  std::size_t end = buffer.size();
  while (end > 0 && buffer[end - 1] == fill) --end;
  return end;
}

std::size_t WrittenText::terminator() const {
  const auto zero = std::find(buffer.begin(), buffer.end(), '\0');
  return zero == buffer.end() ? std::string::npos : static_cast<std::size_t>(zero - buffer.begin());
}

// Checks the terminator and also that nothing was written behind the bound. With bound 8, seven
// characters and a zero pass; eight characters put the zero at index 8 and fail.
bool WrittenText::endsWithin(std::size_t bound) const {
  const std::size_t end = terminator();
  return end != std::string::npos && end < bound && extent() <= bound;
}

std::string WrittenText::text() const {
  const std::size_t end = terminator();
  // Without a terminator the text counts as empty, rather than being read to the buffer's end.
  return end == std::string::npos ? std::string() : std::string(buffer.data(), end);
}

VstInstance::VstInstance(const VstModule& module, HostProfile hostProfile)
    : profile(std::move(hostProfile)),
      sampleRate(profile.sampleRate),
      blockSize(profile.blockSize) {
  // Reserved before the entry call, because the effect may already call back from there.
  recorded.reserve(profile.recordedCalls);
  instanceBeingCreated = this;
  AEffect* created = module.entry()(&VstInstance::hostCallback);
  instanceBeingCreated = nullptr;
  if (created == nullptr) {
    problem = "the plug-in " + module.path() + " did not create an effect";
    return;
  }
  // On a failed check aeffect stays unset, so close() won't dispatch to a record that may not be
  // an effect.
  if (created->magic != kEffectMagic || created->dispatcher == nullptr) {
    problem = module.path() + " returned something that is not a VST effect";
    return;
  }
  aeffect = created;
  // Both links must stand before effOpen: dispatch goes through aeffect, and callbacks made while
  // opening find this instance through user.
  aeffect->user = this;
  dispatch(effOpen);
}

VstInstance::~VstInstance() { close(); }

void VstInstance::close() {
  if (aeffect == nullptr) return;
  AEffect* closing = aeffect;
  // Cleared before the call, so effClose is sent once even if close() runs again from the
  // destructor. Callbacks during closing still arrive, through the record's user field.
  aeffect = nullptr;
  closing->dispatcher(closing, effClose, 0, 0, nullptr, 0.0f);
}

VstIntPtr VstInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) const {
  return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

void VstInstance::setParameter(VstInt32 index, float value) const {
  aeffect->setParameter(aeffect, index, value);
}

float VstInstance::getParameter(VstInt32 index) const { return aeffect->getParameter(aeffect, index); }

void VstInstance::process(float** inputs, float** outputs, VstInt32 frames) const {
  aeffect->processReplacing(aeffect, inputs, outputs, frames);
}

void VstInstance::setHostSetup(float rate, VstInt32 size) {
  sampleRate = rate;
  blockSize = size;
}

void VstInstance::prepare(float rate, VstInt32 size) {
  // Stored first, so that an effect asking for the rate or block size during the calls below gets
  // the new values. Both are announced before the effect is switched on.
  setHostSetup(rate, size);
  dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  dispatch(effSetBlockSize, 0, size);
  dispatch(effMainsChanged, 0, 1);
}

void VstInstance::resume(float rate, VstInt32 size) {
  prepare(rate, size);
  dispatch(effStartProcess);
}

// Undoes resume in reverse order: processing stops before the effect is switched off.
void VstInstance::suspend() {
  dispatch(effStopProcess);
  dispatch(effMainsChanged, 0, 0);
}

VstIntPtr VstInstance::sendEvents(std::span<VstEvent* const> events) {
  // The pointer list is a member and stays until the next change; the events themselves remain the
  // caller's.
  eventList.assign(events);
  return dispatch(effProcessEvents, 0, 0, eventList.events());
}

WrittenText VstInstance::readText(VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                  std::size_t bytes, char fill) const {
  WrittenText read;
  read.fill = fill;
  read.buffer.assign(bytes, fill);
  read.answer = dispatch(opcode, index, value, read.buffer.data());
  return read;
}

std::vector<HostCall> VstInstance::calls(VstInt32 opcode) const {
  // Matching calls are copied under the lock, so the caller can go through them while the effect
  // goes on calling.
  std::lock_guard<std::mutex> lock(recordedMutex);
  std::vector<HostCall> matching;
  for (const HostCall& call : recorded)
    if (call.opcode == opcode) matching.push_back(call);
  return matching;
}

void VstInstance::clearCalls() {
  std::lock_guard<std::mutex> lock(recordedMutex);
  recorded.clear();
}

void VstInstance::record(const HostCall& call) {
  std::lock_guard<std::mutex> lock(recordedMutex);
  // Stops at the reserved count, so push_back never reallocates; later calls are dropped until
  // clearCalls makes room.
  if (recorded.size() < profile.recordedCalls) recorded.push_back(call);
}

VstIntPtr VstInstance::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                    VstIntPtr value, void* ptr, float opt) {
  VstInstance* instance = effect != nullptr && effect->user != nullptr
                              ? static_cast<VstInstance*>(effect->user)
                              : instanceBeingCreated;
  // Neither a user field nor an entry call on this thread: only the version query gets a real
  // answer.
  if (instance == nullptr) return opcode == audioMasterVersion ? kVstVersion : 0;
  return instance->answer(effect, opcode, index, value, ptr, opt);
}

VstIntPtr VstInstance::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt) {
  if (profile.recordedCalls > 0) record({opcode, index, value, opt});
  // A null record is legitimate only before the entry has returned one.
  if (effect != nullptr && aeffect != nullptr && effect != aeffect)
    hostCounters.foreignEffectCalls.fetch_add(1);
  switch (opcode) {
    case audioMasterVersion:
      return profile.versionAnswer;
    case audioMasterAutomate:
      hostCounters.automateCalls.fetch_add(1);
      // Valid indices run from 0 to numParams - 1; a call without an effect record counts as bad
      // too, as there is no count to check against.
      if (effect == nullptr || index < 0 || index >= effect->numParams) {
        hostCounters.badAutomateIndices.fetch_add(1);
        hostCounters.lastBadAutomateIndex = index;
      }
      return 0;
    case audioMasterGetTime:
      hostCounters.timeRequests.fetch_add(1);
      // A registered source takes precedence over the fixed answer. Either pointer travels as an
      // integer, so null reaches the effect as 0.
      if (TimeAnswerSource* source = timeSource.load()) {
        return reinterpret_cast<VstIntPtr>(source->timeAnswer());
      }
      return reinterpret_cast<VstIntPtr>(timeAnswer.load());
    case audioMasterGetSampleRate:
      // The cast drops any fraction: 44100.5 is answered as 44100.
      return static_cast<VstIntPtr>(sampleRate.load());
    case audioMasterGetBlockSize:
      return blockSize.load();
    case audioMasterGetCurrentProcessLevel:
      return profile.processLevel;
    case audioMasterGetAutomationState:
      return profile.automationState;
    case audioMasterGetVendorString:
      // An unnamed host answers 0 and leaves the effect's buffer untouched.
      if (profile.vendor.empty()) return 0;
      copyBounded(ptr, profile.vendor, kVstVendorStringBytes);
      return 1;
    case audioMasterGetProductString:
      if (profile.product.empty()) return 0;
      copyBounded(ptr, profile.product, kVstProductStringBytes);
      return 1;
    case audioMasterGetVendorVersion:
      return profile.vendorVersion;
    case audioMasterCanDo:
      return canDo(ptr);
    case audioMasterWantMidi:
      return profile.deliversMidi ? 1 : 0;
    default:
      // Display updates, begin/end edit, idle and the like need nothing from
      // a host that keeps no project.
      return 0;
  }
}

VstIntPtr VstInstance::canDo(const void* text) const {
  if (text == nullptr) return 0;
  const char* question = static_cast<const char*>(text);
  // Texts must match exactly, including case; one found in both lists counts as yes, since this
  // list is searched first.
  for (const std::string& yes : profile.canDo)
    if (yes == question) return 1;
  for (const std::string& no : profile.cannotDo)
    if (no == question) return -1;
  return 0;
}
