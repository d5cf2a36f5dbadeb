// The host side of a fuzz session: the effect linked into the target, created
// through its entry function with the host-support library's callback, and the
// checks whose failure is a finding (the process aborts, so libFuzzer keeps
// the input).
#pragma once

#include "hosts/vst2/vst_instance.h"
#include "hosts/vst2/vst_module.h"

// The linked effect's entry, as a host finds it in the module.
const VstModule& linkedEffectModule();

// versionAnswer: what the host answers to the version query.
HostProfile fuzzHostProfile(VstIntPtr versionAnswer);

// Reports the finding on standard error and aborts.
[[noreturn]] void fuzzFinding(const char* what);

// A finding when the effect notified an automation of an index outside its
// parameters.
void requireValidAutomation(const VstInstance& host);
