/*
 * Plays the host's side of the VST 2.4 interface inside the test process. Construction loads the
 * library, calls its entry point and opens the effect; later requests go out through the function
 * pointers in the AEffect record, and destruction closes the effect before unloading its code.
 * Calls in the other direction arrive at hostCallback, which finds the PluginHost concerned and
 * lets answer log them and reply from the stored state. The forwarding methods use the record
 * without a null check, so a test that expects no effect must look at effect() first.
 */
#include "tests/support/plugin_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

using PluginEntry = AEffect* (*)(audioMasterCallback);

// The effect calls the host during VSTPluginMain before its record exists; the
// host being loaded is found here until then.
thread_local PluginHost* hostBeingLoaded = nullptr;

}  // namespace

std::string PluginHost::defaultPluginPath() {
  if (const char* path = std::getenv("DROVANELLE_PLUGIN")) return path;
  return DROVANELLE_PLUGIN_PATH;
}

PluginHost::PluginHost(const std::string& path, VstIntPtr version) : versionAnswer(version) {
  // Recording must not allocate while the effect processes (allocation tests).
  recorded.reserve(kMaxRecordedCalls);
  // RTLD_NOW makes an unresolved symbol fail here, where it is reported, rather than at a later
  // call. RTLD_LOCAL keeps the plug-in's symbols from satisfying libraries loaded afterwards.
  library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error(std::string("cannot load plug-in: ") + dlerror());
  auto entry = reinterpret_cast<PluginEntry>(dlsym(library, "VSTPluginMain"));
  if (!entry) throw std::runtime_error("no VSTPluginMain");
  hostBeingLoaded = this;
  aeffect = entry(&PluginHost::hostCallback);
  hostBeingLoaded = nullptr;
  if (aeffect) {
    // Set before effOpen, so that calls the effect makes while opening already find this host
    // through its record.
    aeffect->user = this;
    dispatch(effOpen);
  }
}

PluginHost::~PluginHost() {
  // effClose runs code inside the library, so it has to come before dlclose.
  if (aeffect) dispatch(effClose);
  if (library) dlclose(library);
}

VstIntPtr PluginHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
  return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

void PluginHost::startProcessing(float rate, VstInt32 size) {
  // Stored before the dispatches, so an effect that asks for the rate or block size while handling
  // them gets the new values.
  sampleRate = rate;
  blockSize = size;
  dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  dispatch(effSetBlockSize, 0, size);
  dispatch(effMainsChanged, 0, 1);
}

void PluginHost::setParameter(VstInt32 index, float value) {
  aeffect->setParameter(aeffect, index, value);
}

float PluginHost::getParameter(VstInt32 index) { return aeffect->getParameter(aeffect, index); }

std::string PluginHost::readText(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
  char buffer[256];
  std::memset(buffer, kUntouched, sizeof buffer);
  dispatch(opcode, index, value, buffer);
  const void* end = std::memchr(buffer, '\0', sizeof buffer);
  // The fill byte is not zero, so an effect that writes nothing is caught here: the result is
  // eight 0x7f bytes followed by the marker.
  if (!end) return std::string(buffer, buffer + std::min<std::size_t>(sizeof buffer, 8)) + "<unterminated>";
  return std::string(buffer);
}

std::string PluginHost::parameterName(VstInt32 index) { return readText(effGetParamName, index); }
std::string PluginHost::parameterLabel(VstInt32 index) { return readText(effGetParamLabel, index); }
std::string PluginHost::parameterDisplay(VstInt32 index) {
  return readText(effGetParamDisplay, index);
}
std::string PluginHost::programName() { return readText(effGetProgramName, 0); }
std::string PluginHost::effectText(VstInt32 opcode) { return readText(opcode, 0); }

std::pair<std::string, bool> PluginHost::programNameIndexed(VstInt32 index) {
  char buffer[256];
  std::memset(buffer, kUntouched, sizeof buffer);
  const VstIntPtr result = dispatch(effGetProgramNameIndexed, index, -1, buffer);
  const bool terminated = std::memchr(buffer, '\0', sizeof buffer) != nullptr;
  // An unterminated name comes back empty, without the marker readText adds.
  return {terminated ? std::string(buffer) : std::string(), result == 1};
}

VstIntPtr PluginHost::canDo(const std::string& text) {
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  return dispatch(effCanDo, 0, 0, copy.data());
}

void PluginHost::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  aeffect->processReplacing(aeffect, inputs, outputs, frames);
}

void PluginHost::processStereo(std::vector<float>& left, std::vector<float>& right,
                               VstInt32 size) {
  const std::size_t frames = std::min(left.size(), right.size());
  // With 1000 frames and a size of 512 the blocks are 512 and 488 frames. The size must be
  // positive, or start would not advance. If the channels differ in length, the rest of the longer
  // one stays unprocessed.
  for (std::size_t start = 0; start < frames; start += static_cast<std::size_t>(size)) {
    const auto count = static_cast<VstInt32>(std::min<std::size_t>(size, frames - start));
    float* channels[2] = {left.data() + start, right.data() + start};
    processReplacing(channels, channels, count);
  }
}

VstIntPtr PluginHost::sendMidi(const std::vector<VstMidiEvent>& events) {
  std::vector<VstMidiEvent> copies = events;
  const std::size_t count = copies.size();
  // The pointer array at the end of VstEvents runs on past the struct, hence one more pointer's
  // room per event.
  std::vector<char> storage(sizeof(VstEvents) + count * sizeof(VstEvent*));
  auto* list = reinterpret_cast<VstEvents*>(storage.data());
  list->numEvents = static_cast<VstInt32>(count);
  list->reserved = 0;
  for (std::size_t i = 0; i < count; ++i) {
    copies[i].type = kVstMidiType;
    copies[i].byteSize = sizeof(VstMidiEvent);
    list->events[i] = reinterpret_cast<VstEvent*>(&copies[i]);
  }
  // The list and the copied events live only until this call returns.
  return dispatch(effProcessEvents, 0, 0, list);
}

std::vector<PluginHost::HostCall> PluginHost::calls(VstInt32 opcode) const {
  std::lock_guard<std::mutex> lock(callsMutex);
  std::vector<HostCall> result;
  for (const HostCall& call : recorded)
    if (call.opcode == opcode) result.push_back(call);
  return result;
}

void PluginHost::clearCalls() {
  std::lock_guard<std::mutex> lock(callsMutex);
  // Clearing keeps the vector's capacity, so later recording still does not allocate.
  recorded.clear();
}

void PluginHost::setTimeInfo(const VstTimeInfo& info) {
  // Filled before the flag goes up; the other way round, answer could hand out a half-written
  // record.
  timeInfo = info;
  timeAvailable = true;
}

void PluginHost::clearTimeInfo() { timeAvailable = false; }

VstIntPtr PluginHost::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                   VstIntPtr value, void* ptr, float opt) {
  PluginHost* host = (effect && effect->user) ? static_cast<PluginHost*>(effect->user)
                                               : hostBeingLoaded;
  // No host is known, for instance when a thread other than the loading one calls without a
  // record; such a call is answered but not logged.
  if (!host) return opcode == audioMasterVersion ? 2400 : 0;
  return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr PluginHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float opt) {
  {
    std::lock_guard<std::mutex> lock(callsMutex);
    if (recorded.size() < kMaxRecordedCalls) recorded.push_back({opcode, index, value, opt});
  }
  switch (opcode) {
    case audioMasterVersion:
      return versionAnswer;
    case audioMasterGetTime:
      // The effect gets a pointer to this host's own record, so a later setTimeInfo changes what
      // it points to.
      return timeAvailable ? reinterpret_cast<VstIntPtr>(&timeInfo) : 0;
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(sampleRate);
    case audioMasterGetBlockSize:
      return blockSize;
    default:
      return 0;
  }
}
