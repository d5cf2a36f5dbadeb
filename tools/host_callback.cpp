#include "tools/host_callback.h"

#include <cstring>
#include <string_view>

namespace {

HostState* hostState = nullptr;

// Hosts conventionally hand 64-byte buffers for these strings.
constexpr std::size_t kHostStringBytes = 64;

void copyHostString(void* ptr, const char* text) {
  if (ptr == nullptr) return;
  auto* buffer = static_cast<char*>(ptr);
  std::strncpy(buffer, text, kHostStringBytes - 1);
  buffer[kHostStringBytes - 1] = '\0';
}

VstIntPtr hostCanDo(const void* ptr) {
  if (ptr == nullptr) return 0;
  const std::string_view text(static_cast<const char*>(ptr));
  if (text == "sendVstEvents" || text == "sendVstMidiEvent" || text == "supplyIdle") return 1;
  if (text == "sendVstTimeInfo") return hostState->answerTime ? 1 : -1;
  return 0;
}

// The tool renders files, never to a sound card.
constexpr VstIntPtr kProcessLevelOffline = 4;
constexpr VstIntPtr kAutomationOff = 1;

}  // namespace

void setCallbackHostState(HostState* state) { hostState = state; }

extern "C" VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr,
                                  float) {
  if (hostState == nullptr) return opcode == audioMasterVersion ? kHostVstVersion : 0;
  switch (opcode) {
    case audioMasterVersion:
      return kHostVstVersion;
    case audioMasterGetTime:
      return hostState->answerTime ? reinterpret_cast<VstIntPtr>(&hostState->time) : 0;
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(hostState->sampleRate);
    case audioMasterGetBlockSize:
      return hostState->blockSize;
    case audioMasterGetCurrentProcessLevel:
      return kProcessLevelOffline;
    case audioMasterGetAutomationState:
      return kAutomationOff;
    case audioMasterGetVendorString:
      copyHostString(ptr, "Vandrek");
      return 1;
    case audioMasterGetProductString:
      copyHostString(ptr, "drovanelle command-line host");
      return 1;
    case audioMasterGetVendorVersion:
      return 1000;
    case audioMasterCanDo:
      return hostCanDo(ptr);
    case audioMasterWantMidi:
      // Every plug-in gets the MIDI file's events; nothing to switch on.
      return 1;
    default:
      // Automation, begin/end edit, display updates, idle and the like need
      // nothing from a host that renders once and keeps no project.
      return 0;
  }
}
