/*
 * Gives the fuzz targets their host side: one shared module around the linked entry function, and
 * checks that turn a failure into an abort.
 */
#include "tests/fuzz/fuzz_host.h"

#include <cstdio>
#include <cstdlib>

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);

const VstModule& linkedEffectModule() {
  // Built on the first call and then reused by later sessions.
  static const VstModule module(&VSTPluginMain, "the linked effect");
  return module;
}

HostProfile fuzzHostProfile(VstIntPtr versionAnswer) {
  HostProfile profile;
  profile.versionAnswer = versionAnswer;
  return profile;
}

void fuzzFinding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

void requireValidAutomation(const VstInstance& host) {
  if (host.counters().badAutomateIndices.load() != 0)
    fuzzFinding("automate notification for an index outside the parameters");
}
