// Program records and the factory tables they are filled from.
#pragma once

#include <cstdint>

#include "engine/relaxed.h"
#include "params/parameter_ids.h"

constexpr int32_t kNumFactoryPrograms = 8;
constexpr int32_t kUserProgramRow = 8;
constexpr int32_t kProgramNameBytes = 24;

// Factory program names, zero-padded 32-byte fields.
extern const char cProgramNames[kNumFactoryPrograms][32];
// Rows 0..7: the factory programs; row 8: every user program.
extern const float fProgramValues[kNumFactoryPrograms + 1][kNumParams];

struct SvProgram {
  SvProgram() {}
  // Fills the record with the factory data of program number index; numbers
  // outside 0..15 leave it unchanged.
  void getProgData(int32_t index);

  // Written by parameter changes on any thread, read by program changes.
  Relaxed<float> fValues[kNumParams];
  char cName[kProgramNameBytes];

 private:
  void fill(const float (&values)[kNumParams]);
};
