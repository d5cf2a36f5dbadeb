// The factory programs: their names and the 30 values of each, and the values
// every user program starts with. Pure data, for every format's program bank
// and presets.
#pragma once

#include <cstdint>

#include "params/parameter_ids.h"

constexpr int32_t kNumFactoryPrograms = 8;
constexpr int32_t kUserProgramRow = 8;

// Factory program names, zero-padded 32-byte fields.
extern const char cProgramNames[kNumFactoryPrograms][32];
// Rows 0..7: the factory programs; row 8: every user program.
extern const float fProgramValues[kNumFactoryPrograms + 1][kNumParams];
