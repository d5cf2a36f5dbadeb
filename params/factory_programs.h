// The factory programs as constant data: their names and the 30 parameter
// values of each, plus the one value set every user program starts from. The
// effect's program bank fills its records from here, and the editor's preset
// buttons load the same rows.
#pragma once

#include <cstdint>

#include "params/parameter_ids.h"

constexpr int32_t kNumFactoryPrograms = 8;
constexpr int32_t kUserProgramRow = 8;

// Factory program names, zero-padded 32-byte fields.
extern const char cProgramNames[kNumFactoryPrograms][32];
// Rows 0..7: the factory programs; row 8: every user program.
extern const float fProgramValues[kNumFactoryPrograms + 1][kNumParams];
