// A CLAP module: a shared object opened with dlopen, its clap_entry record
// initialised with the module's path, and the plug-in factory it provides.
// The module is deinitialised (and by default closed) with the object; every
// instance created from it must be gone by then. Modules of one file share
// the entry's initialisation: the first initialises it, the last
// deinitialises it.
#pragma once

#include <string>
#include <vector>

#include "formats/clap/abi/entry.h"

// A descriptor's texts, copied out of the module.
struct ClapPluginDescription {
  std::string id;
  std::string name;
  std::string vendor;
  std::string version;
  std::string description;
  std::vector<std::string> features;
};

class ClapModule {
 public:
  // Whether the shared object is closed again with the module (see VstModule).
  enum class Unload { kOnDestruction, kNever };

  // Throws ClapHostError when the file cannot be loaded, exports no entry,
  // speaks an incompatible version, refuses init or has no plug-in factory.
  explicit ClapModule(const std::string& path, Unload unload = Unload::kOnDestruction);
  ~ClapModule();
  ClapModule(const ClapModule&) = delete;
  ClapModule& operator=(const ClapModule&) = delete;

  static bool isResident(const std::string& path);

  const std::string& path() const { return modulePath; }
  const clap::PluginFactory& factory() const { return *pluginFactory; }
  // Another factory of the module by ID, or null.
  const void* otherFactory(const char* factoryId) const;

  // Every plug-in the factory lists, in its order. Throws ClapHostError for a
  // missing descriptor or one without ID or name.
  std::vector<ClapPluginDescription> plugins() const;

 private:
  std::string modulePath;
  void* handle = nullptr;
  Unload unloadPolicy;
  const clap::PluginEntry* entryRecord = nullptr;
  const clap::PluginFactory* pluginFactory = nullptr;
};
