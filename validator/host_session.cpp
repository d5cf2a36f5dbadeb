/*
 * Gives each HostSession the validator's own host profile, carrying the version answer a check
 * chose, and asks an effect about its offscreen editor through a dispatch.
 */
#include "validator/host_session.h"

#include "formats/vst2/abi/vendor_opcodes.h"
#include "validator/output_scan.h"

HostProfile validatorHostProfile(VstIntPtr versionAnswer) {
  HostProfile profile;
  profile.versionAnswer = versionAnswer;
  profile.vendor = "Drovanelle validator";
  profile.product = "Drovanelle validator";
  profile.vendorVersion = 1;
  return profile;
}

HostSession::HostSession(const VstModule& module, VstIntPtr versionAnswer)
    : VstInstance(module, validatorHostProfile(versionAnswer)) {
  // An instance without an effect has no uniqueID to read.
  if (created()) useOutputBoundOf(effect()->uniqueID);
}

bool opensEditorOffscreen(const HostSession& session) {
  return session.dispatch(effVendorSpecific, kVendorOffscreenEditor, 0, nullptr) == 1;
}
