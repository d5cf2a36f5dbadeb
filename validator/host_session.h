// An effect instance as the validator creates it: with the validator's host
// profile and the version answer a check chooses.
#pragma once

#include "hosts/vst2/vst_instance.h"

HostProfile validatorHostProfile(VstIntPtr versionAnswer);

class HostSession : public VstInstance {
 public:
  // Also chooses the output bound of the checks for this effect
  // (output_scan.h).
  explicit HostSession(const VstModule& module, VstIntPtr versionAnswer = kVstVersion);
};

// Whether the effect's editor opens without a parent window (our
// vendor-specific request; effects that do not know it answer 0).
bool opensEditorOffscreen(const HostSession& session);
