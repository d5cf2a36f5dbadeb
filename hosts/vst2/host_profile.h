// How a host introduces itself to an effect and what it answers besides the
// time, the sample rate and the block size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/vst2/abi/vst2_abi.h"

struct HostProfile {
  // The answer to audioMasterVersion; 0 is a host the effect should refuse.
  VstIntPtr versionAnswer = kVstVersion;
  // Empty: the vendor and product queries get no answer.
  std::string vendor;
  std::string product;
  VstIntPtr vendorVersion = 0;
  // audioMasterGetCurrentProcessLevel: 0 unknown, 4 offline.
  VstIntPtr processLevel = 0;
  // audioMasterGetAutomationState: 0 unsupported, 1 off.
  VstIntPtr automationState = 0;
  // audioMasterWantMidi answers 1: the host delivers MIDI to whoever asks.
  bool deliversMidi = false;
  // audioMasterCanDo answers 1 for these texts, -1 for the refused ones and 0
  // for anything else.
  std::vector<std::string> canDo;
  std::vector<std::string> cannotDo;
  // What the sample-rate and block-size queries answer until the host
  // prepares the effect (the effect may ask while it is created).
  float sampleRate = 44100.0f;
  VstInt32 blockSize = 512;
  // Calls of the effect kept for inspection (VstInstance::calls), from its
  // creation on; the room is reserved beforehand, so that keeping them never
  // allocates. 0 keeps none.
  std::size_t recordedCalls = 0;
};
