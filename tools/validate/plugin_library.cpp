/*
 * Loads a shared object, looks up its entry point and holds the handle until destruction; a
 * constructor that throws gets no destructor call, so a failed lookup closes the handle itself.
 */
#include "tools/validate/plugin_library.h"

#include <dlfcn.h>

#include <stdexcept>

PluginLibrary::PluginLibrary(const std::string& path) : libraryPath(path) {
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(std::string("cannot load ") + dlerror());
  entryPoint = reinterpret_cast<PluginEntry>(dlsym(handle, "VSTPluginMain"));
  if (entryPoint == nullptr) {
    dlclose(handle);
    throw std::runtime_error(path + " exports no VSTPluginMain");
  }
}

PluginLibrary::~PluginLibrary() { dlclose(handle); }

bool PluginLibrary::isResident(const std::string& path) {
  void* probe = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (probe == nullptr) return false;
  // A successful RTLD_NOLOAD probe adds a reference, which is given back here.
  dlclose(probe);
  return true;
}
