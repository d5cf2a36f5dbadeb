/*
 * Plays the host for one effect instance. The constructor calls the entry point, links the effect
 * record to the session through its user field and sends effOpen; close sends effClose. Calls from
 * the effect arrive at the static hostCallback, which finds the session and passes them to answer,
 * where requests are counted and answered from atomics. The dispatch, parameter and process calls
 * need an effect, so created() must be checked first.
 */
#include "tools/validate/host_session.h"

#include <cstring>
#include <vector>

namespace {

// During VSTPluginMain the effect record does not exist yet, so the session
// being created is found here.
thread_local HostSession* sessionBeingCreated = nullptr;

constexpr char kHostVendor[] = "Drovanelle validator";

// The capacity must be at least 1, or the subtraction wraps. A 20-character text into 8 bytes is
// cut to 7 characters and a terminator.
void copyBounded(void* ptr, const char* text, std::size_t capacity) {
  if (ptr == nullptr) return;
  std::size_t length = std::strlen(text);
  if (length + 1 > capacity) length = capacity - 1;
  std::memcpy(ptr, text, length);
  static_cast<char*>(ptr)[length] = '\0';
}

}  // namespace

HostSession::HostSession(const PluginLibrary& library, VstIntPtr version)
    : versionAnswer(version) {
  // The effect may call back before the entry point returns, when its user field is not yet set.
  // Being per thread, the pointer keeps sessions created on different threads apart.
  sessionBeingCreated = this;
  aeffect = library.entry()(&HostSession::hostCallback);
  sessionBeingCreated = nullptr;
  if (aeffect == nullptr) return;
  // Must come before effOpen, since sessionBeingCreated is already cleared and callbacks made
  // during opening find the session through this field.
  aeffect->user = this;
  dispatch(effOpen);
}

HostSession::~HostSession() { close(); }

void HostSession::close() {
  if (aeffect == nullptr) return;
  AEffect* closing = aeffect;
  // Cleared before effClose because the effect deletes itself in that call. A second close() then
  // does nothing, and callbacks made while closing are not counted as foreign.
  aeffect = nullptr;
  closing->dispatcher(closing, effClose, 0, 0, nullptr, 0.0f);
}

VstIntPtr HostSession::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
  return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

void HostSession::setParameter(VstInt32 index, float value) {
  aeffect->setParameter(aeffect, index, value);
}

float HostSession::getParameter(VstInt32 index) { return aeffect->getParameter(aeffect, index); }

// Stores the rate and size first, so that an effect asking for them during these calls gets the
// new values.
void HostSession::resume(float rate, VstInt32 size) {
  sampleRate = rate;
  blockSize = size;
  dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  dispatch(effSetBlockSize, 0, size);
  dispatch(effMainsChanged, 0, 1);
  dispatch(effStartProcess);
}

void HostSession::suspend() {
  dispatch(effStopProcess);
  dispatch(effMainsChanged, 0, 0);
}

void HostSession::process(float** inputs, float** outputs, VstInt32 frames) {
  aeffect->processReplacing(aeffect, inputs, outputs, frames);
}

VstIntPtr HostSession::sendEvents(std::span<VstEvent* const> events) {
  // VstEvents declares two pointers; hosts allocate as many as they send.
  const std::size_t slots = events.size() > 2 ? events.size() : 2;
  // One event still gets room for two pointers, five get room for five. The list is freed on
  // return, so it is valid only during the dispatch; the events themselves belong to the caller.
  std::vector<std::byte> storage(offsetof(VstEvents, events) + slots * sizeof(VstEvent*));
  auto* list = reinterpret_cast<VstEvents*>(storage.data());
  list->numEvents = static_cast<VstInt32>(events.size());
  list->reserved = 0;
  VstEvent** slot = list->events;
  for (std::size_t i = 0; i < events.size(); ++i) slot[i] = events[i];
  return dispatch(effProcessEvents, 0, 0, list);
}

VstIntPtr HostSession::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                    VstIntPtr, void* ptr, float) {
  HostSession* session = nullptr;
  if (effect != nullptr && effect->user != nullptr)
    session = static_cast<HostSession*>(effect->user);
  else
    session = sessionBeingCreated;
  // With no session to ask, the version query still gets kVstVersion; other opcodes get 0.
  if (session == nullptr) return opcode == audioMasterVersion ? kVstVersion : 0;
  return session->answer(effect, opcode, index, ptr);
}

VstIntPtr HostSession::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, void* ptr) {
  // A null record is legitimate only before VSTPluginMain has returned one.
  if (effect != nullptr && aeffect != nullptr && effect != aeffect)
    hostCounters.foreignEffectCalls.fetch_add(1);
  switch (opcode) {
    case audioMasterVersion:
      return versionAnswer;
    case audioMasterAutomate:
      hostCounters.automateCalls.fetch_add(1);
      // With 30 parameters, index 29 is the last good one and 30 is counted as bad. A missing
      // record counts as bad too, as there is no parameter count to check against.
      if (effect == nullptr || index < 0 || index >= effect->numParams) {
        hostCounters.badAutomateIndices.fetch_add(1);
        hostCounters.lastBadAutomateIndex = index;
      }
      return 0;
    case audioMasterGetTime:
      hostCounters.timeRequests.fetch_add(1);
      // The pointer travels as an integer; a null one becomes 0, which tells the effect that no
      // time is available.
      return reinterpret_cast<VstIntPtr>(timeAnswer.load());
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(sampleRate.load());
    case audioMasterGetBlockSize:
      return blockSize.load();
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
      copyBounded(ptr, kHostVendor, kVstVendorStringBytes);
      return 1;
    case audioMasterGetVendorVersion:
      return 1;
    default:
      return 0;
  }
}
