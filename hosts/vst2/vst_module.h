// A VST 2.4 module: a shared object opened with dlopen and the entry function
// it exports, or an entry function linked into the program itself. Hosts look
// for the entry under the name VSTPluginMain and, when a module does not
// export that, under the older name main.
#pragma once

#include <string>

#include "formats/vst2/abi/vst2_abi.h"

using VstEntry = AEffect* (*)(audioMasterCallback);

class VstModule {
 public:
  // Whether the shared object is closed again with the module. Hosts that
  // keep a module open for the process's lifetime spare it exit handlers or
  // GUI libraries that would run against unmapped code after dlclose.
  enum class Unload { kOnDestruction, kNever };

  // Throws VstHostError when the file cannot be loaded or exports no entry.
  explicit VstModule(const std::string& path, Unload unload = Unload::kOnDestruction);
  // An entry function linked into the program; nothing is loaded.
  VstModule(VstEntry linkedEntry, std::string name);
  ~VstModule();
  VstModule(const VstModule&) = delete;
  VstModule& operator=(const VstModule&) = delete;

  // Whether the file is in the process at all (RTLD_NOLOAD): after the last
  // handle is closed, a module that can be unloaded is gone.
  static bool isResident(const std::string& path);

  VstEntry entry() const { return entryFunction; }
  // The file, or the name given to a linked entry.
  const std::string& path() const { return modulePath; }
  // The exported name the entry was found under.
  const char* entryName() const { return foundName; }

 private:
  std::string modulePath;
  void* handle = nullptr;
  Unload unloadPolicy = Unload::kOnDestruction;
  VstEntry entryFunction = nullptr;
  const char* foundName = "";
};
