/*
 * Turns a tempo into display text, showing a zero as N/A.
 */
#include "editor/bpm_convert.h"

#include <cstdio>

void bpmConvert(float value, char* text) {
  if (value == 0.0f)
    std::snprintf(text, kBpmTextBytes, "N/A");
  else
    std::snprintf(text, kBpmTextBytes, "%.1f", static_cast<double>(value));
}
