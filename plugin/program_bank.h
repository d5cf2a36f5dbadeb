// Program records, filled from the factory tables (params/factory_programs.h).
#pragma once

#include <cstdint>

#include "engine/relaxed.h"
#include "params/parameter_ids.h"

constexpr int32_t kProgramNameBytes = 24;
// The name every user program starts with.
constexpr char kUserProgramName[] = "User";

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
