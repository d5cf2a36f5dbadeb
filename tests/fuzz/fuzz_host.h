// The host side of a fuzz session: one effect created through its entry
// function with this host callback, the time answer the session chose, and
// the checks whose failure is a finding (the process aborts, so libFuzzer
// keeps the input).
#pragma once

#include <cstdint>

#include "platform/vst/vst2_abi.h"

class FuzzHost {
 public:
  // versionAnswer: what the host answers to the version query.
  explicit FuzzHost(VstIntPtr versionAnswer);
  ~FuzzHost();
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  // Null when the entry gave no effect.
  AEffect* effect() const { return aeffect; }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) const;

  // What audioMasterGetTime answers from now on (null: no answer).
  void answerTime(const VstTimeInfo* info) { timeAnswer = info; }

 private:
  static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                            void* ptr, float opt);

  AEffect* aeffect = nullptr;
  VstIntPtr versionAnswer;
  const VstTimeInfo* timeAnswer = nullptr;
};

// Reports the finding on standard error and aborts.
[[noreturn]] void fuzzFinding(const char* what);
