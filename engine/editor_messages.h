// Indices above the parameter range that the engine and the editor's own buttons
// send through the editor's setParameter.
#pragma once

#include <cstdint>

enum EditorMessage : int32_t {
  kMeterSelectivity = 32,
  kMeterThreshold = 33,
  kLampClip = 34,
  kTraceValue = 36,
  kEnvModReset = 37,
  kPreset1 = 38,
  kPreset8 = 45,
  kTempoDisplay = 46,
  kClearDisplay = 47,
};

// The first trace point of a sweep goes out as kSweepStartMark + position, so
// that the editor can tell it from the others, whose positions lie in 0..1: a
// trace value above kMarkedTraceAbove carries the mark.
inline constexpr float kSweepStartMark = 99.0f;
inline constexpr float kMarkedTraceAbove = 50.0f;
