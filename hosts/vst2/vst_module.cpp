/*
 * Loads a shared object and finds its entry function by name, or wraps an entry that is already
 * linked in. A linked entry leaves the handle null, so the destructor has nothing to close. A
 * loaded handle is closed on destruction only under Unload::kOnDestruction.
 */
#include "hosts/vst2/vst_module.h"

#include <dlfcn.h>

#include "hosts/vst2/vst_host_error.h"

namespace {

// In the order hosts try them.
constexpr const char* kEntryNames[] = {"VSTPluginMain", "main"};

}  // namespace

VstModule::VstModule(const std::string& path, Unload unload)
    : modulePath(path), unloadPolicy(unload) {
  // A name without a slash would make dlopen search the library path instead
  // of opening the file named.
  const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, instead of at a later
  // call into the module.
  handle = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw VstHostError("cannot load the plug-in " + path + ": " +
                       (reason != nullptr ? reason : "unknown reason"));
  }
  for (const char* name : kEntryNames) {
    entryFunction = reinterpret_cast<VstEntry>(dlsym(handle, name));
    if (entryFunction != nullptr) {
      foundName = name;
      return;
    }
  }
  // The destructor does not run when a constructor throws, so the handle is released here.
  dlclose(handle);
  throw VstHostError(path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
}

VstModule::VstModule(VstEntry linkedEntry, std::string name)
    : modulePath(std::move(name)), unloadPolicy(Unload::kNever), entryFunction(linkedEntry),
      foundName("linked entry") {}

VstModule::~VstModule() {
  if (handle != nullptr && unloadPolicy == Unload::kOnDestruction) dlclose(handle);
}

bool VstModule::isResident(const std::string& path) {
  // A successful probe takes a reference of its own, which must be given back or the module could
  // never unload.
  void* probe = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (probe == nullptr) return false;
  dlclose(probe);
  return true;
}
