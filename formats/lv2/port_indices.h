// The plug-in's ports in the order of its description: the 30 parameters
// first, at their own indices, so that a control port's index is its
// parameter index.
#pragma once

#include <cstdint>

#include "params/parameter_ids.h"

enum PortIndex : uint32_t {
  kFirstControlPort = 0,
  kInputLeftPort = kNumParams,
  kInputRightPort,
  kOutputLeftPort,
  kOutputRightPort,
  kEventsInPort,
  kMessagesOutPort,
  kLatencyPort,
  kNumPorts
};
