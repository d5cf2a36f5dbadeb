// The host side of the binary interface: what the tool answers when a plug-in
// calls back (version, time, sample rate, block size, capabilities).
#pragma once

#include "platform/vst/vst2_abi.h"

struct HostState {
  double sampleRate = 44100.0;
  VstInt32 blockSize = 512;
  // False: time requests get no answer, as from hosts without a transport.
  bool answerTime = true;
  // Kept current by the render loop before each block; the plug-in only calls
  // back from inside the tool's own calls, so nothing changes under it.
  VstTimeInfo time{};
};

inline constexpr VstIntPtr kHostVstVersion = 2400;

// The state the callback answers from. The version query arrives during
// VSTPluginMain, before there is an AEffect to hang anything on, and the tool
// loads one plug-in per process, so a process-wide link is the natural one.
void setCallbackHostState(HostState* state);

extern "C" VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                  VstIntPtr value, void* ptr, float opt);
