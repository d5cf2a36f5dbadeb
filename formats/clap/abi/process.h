// One process call: the block's frame count, the audio buffers of every port,
// the transport at the block start and the event lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/events.h"
#include "formats/clap/abi/plugin.h"

namespace clap {

// The channels of one audio port, as 32-bit (data32) or 64-bit samples.
struct AudioBuffer {
  float** data32;
  double** data64;
  uint32_t channelCount;
  uint32_t latency;
  // Bit c set: every sample of channel c equals its first. A hint only; the
  // samples are filled either way.
  uint64_t constantMask;
};

enum : ProcessStatus {
  // The output is garbage and must be dropped.
  kProcessError = 0,
  kProcessContinue = 1,
  kProcessContinueIfNotQuiet = 2,
  kProcessTail = 3,
  // Nothing to do until input or events arrive.
  kProcessSleep = 4,
};

struct Process {
  // Frames since some fixed point, -1 when unknown; grows by at least
  // framesCount per call.
  int64_t steadyTime;
  uint32_t framesCount;
  // Null for a host without a transport.
  const TransportEvent* transport;
  // One buffer per port, in the order of the audio-ports extension.
  const AudioBuffer* audioInputs;
  AudioBuffer* audioOutputs;
  uint32_t audioInputsCount;
  uint32_t audioOutputsCount;
  const InputEvents* inEvents;
  const OutputEvents* outEvents;
};

static_assert(sizeof(AudioBuffer) == 32);
static_assert(offsetof(AudioBuffer, data64) == 8);
static_assert(offsetof(AudioBuffer, channelCount) == 16);
static_assert(offsetof(AudioBuffer, latency) == 20);
static_assert(offsetof(AudioBuffer, constantMask) == 24);

static_assert(sizeof(Process) == 64);
static_assert(offsetof(Process, framesCount) == 8);
static_assert(offsetof(Process, transport) == 16);
static_assert(offsetof(Process, audioInputs) == 24);
static_assert(offsetof(Process, audioOutputs) == 32);
static_assert(offsetof(Process, audioInputsCount) == 40);
static_assert(offsetof(Process, audioOutputsCount) == 44);
static_assert(offsetof(Process, inEvents) == 48);
static_assert(offsetof(Process, outEvents) == 56);

}  // namespace clap
