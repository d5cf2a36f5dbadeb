// The plug-in's ports in the order of its description: the 30 parameters
// first, at their own indices, so that a control port's index is its
// parameter index. A port added later goes at the end, so that the indices
// of the others stay as hosts saved them.
#pragma once

#include <cstdint>

#include "params/parameter_ids.h"

enum PortIndex : uint32_t {
  kFirstControlPort = 0,
  kInputLeftPort = kNumParams,
  kInputRightPort,
  kOutputLeftPort,
  kOutputRightPort,
  // MIDI only: hosts such as Ardour feed a port that takes MIDI from the
  // track's MIDI and leave it unconnected on an audio track.
  kMidiInPort,
  kMessagesOutPort,
  kLatencyPort,
  // time:Position and the editor's requests: a port that takes no MIDI is
  // connected and given the transport on every track.
  kTimeInPort,
  kNumPorts
};
