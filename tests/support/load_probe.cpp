// Loads the plug-in in a fresh process, creates and closes one effect, and
// leaves whatever the library printed on standard output for the caller.
#include <dlfcn.h>

#include <cstdio>

#include "platform/vst/vst2_abi.h"

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) return 3;
  auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(library, "VSTPluginMain"));
  AEffect* effect = entry ? entry(host) : nullptr;
  if (!effect) return 4;
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  std::fflush(stdout);
  dlclose(library);
  return 0;
}
