/*
 * Builds the identity the validator shows to a plug-in, in which only the version answer varies.
 */
#include "tools/validate/host_session.h"

HostProfile validatorHostProfile(VstIntPtr versionAnswer) {
  HostProfile profile;
  profile.versionAnswer = versionAnswer;
  profile.vendor = "Drovanelle validator";
  profile.product = "Drovanelle validator";
  profile.vendorVersion = 1;
  return profile;
}
