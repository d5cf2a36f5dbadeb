// Modules a plug-in scan must survive: each exports a VST 2.4 entry that
// never gives an effect. With BROKEN_MODULE_CRASH the entry crashes; with
// BROKEN_MODULE_HANG it never returns.
#include <csignal>

#include <unistd.h>

#include "formats/vst2/abi/vst2_abi.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback) {
#ifdef BROKEN_MODULE_CRASH
  std::raise(SIGSEGV);
#endif
#ifdef BROKEN_MODULE_HANG
  for (;;) pause();
#endif
  return nullptr;
}
