// An effect instance as the validator creates it: with the validator's host
// profile and the version answer a check chooses.
#pragma once

#include "tools/vst_host/vst_instance.h"

HostProfile validatorHostProfile(VstIntPtr versionAnswer);

class HostSession : public VstInstance {
 public:
  explicit HostSession(const VstModule& module, VstIntPtr versionAnswer = kVstVersion)
      : VstInstance(module, validatorHostProfile(versionAnswer)) {}
};
