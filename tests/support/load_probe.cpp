// Loads the plug-in in a fresh process, creates and closes one effect, and
// leaves whatever the library printed on standard output for the caller.
#include <cstdio>
#include <exception>

#include "hosts/vst2/vst_instance.h"
#include "hosts/vst2/vst_module.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    const VstModule module(argv[1]);
    {
      VstInstance instance(module);
      if (!instance.created()) return 4;
    }
    std::fflush(stdout);
  } catch (const std::exception&) {
    return 3;
  }
  return 0;
}
