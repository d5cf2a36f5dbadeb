// State of the display trace sent to the editor every 10 ms.
#pragma once

#include <cstdint>

struct TraceFeed {
  int32_t traceCounter = 0;
  bool traceMark = false;
  bool traceActive = true;
  float clipFlag = 0.0f;
};
