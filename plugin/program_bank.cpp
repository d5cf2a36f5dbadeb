/*
 * Resets a program record to its factory name and values, or to the shared user row for the
 * numbers after the factory programs.
 */
#include "plugin/program_bank.h"

#include <cstring>

#include "params/factory_programs.h"

void SvProgram::fill(const float (&values)[kNumParams]) {
  for (int32_t i = 0; i < kNumParams; ++i) fValues[i] = values[i];
}

void SvProgram::getProgData(int32_t index) {
  if (index >= kNumFactoryPrograms && index < kNumPrograms) {
    std::strcpy(cName, kUserProgramName);
    fill(fProgramValues[kUserProgramRow]);
  } else if (index >= 0 && index < kNumFactoryPrograms) {
    // Copies 23 bytes whatever the name's length; the terminator follows.
    std::memcpy(cName, cProgramNames[index], sizeof cName - 1);
    cName[sizeof cName - 1] = '\0';
    fill(fProgramValues[index]);
  }
}
