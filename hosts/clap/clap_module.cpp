/*
 * Opens a shared object, checks its CLAP entry stage by stage and keeps the plug-in factory it
 * finds, or throws with a message for the first stage that failed. Entry initialisation is counted
 * per entry address under a mutex, so modules opened on one file share one init and one deinit.
 * The entry and factory pointers lead into the library, so they are usable only while it stays
 * loaded and initialised. The descriptions handed out are copies and may outlive it.
 */
#include "hosts/clap/clap_module.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "hosts/clap/clap_host_error.h"

namespace {

// A file opened by several modules at once is one shared object with one
// entry; the interface asks hosts to initialise it once, with the first
// module, and to deinitialise it with the last.
std::mutex entryUsersMutex;
// Keyed by address, since dlopen gives the same loaded object, and so the same entry record, for a
// file that is already open.
std::map<const clap::PluginEntry*, int> entryUsers;

bool initialiseShared(const clap::PluginEntry& entry, const std::string& path) {
  std::lock_guard<std::mutex> lock(entryUsersMutex);
  // A new entry starts at count 0. If its init refuses, the key is erased again, so a later
  // attempt calls init afresh. The lock is held during init, so a second opener waits for the
  // result.
  int& users = entryUsers[&entry];
  if (users == 0 && !entry.init(path.c_str())) {
    entryUsers.erase(&entry);
    return false;
  }
  ++users;
  return true;
}

void deinitialiseShared(const clap::PluginEntry& entry) {
  std::lock_guard<std::mutex> lock(entryUsersMutex);
  // Going from 2 to 1 returns here; going from 1 to 0 drops the key and calls deinit, still under
  // the lock so that no new init can overlap it.
  if (--entryUsers[&entry] > 0) return;
  entryUsers.erase(&entry);
  entry.deinit();
}

std::string versionText(const clap::Version& version) {
  return std::to_string(version.majorNumber) + "." + std::to_string(version.minorNumber) + "." +
         std::to_string(version.revision);
}

std::string textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

ClapModule::ClapModule(const std::string& path, Unload unload)
    : modulePath(path), unloadPolicy(unload) {
  // A name without a slash would make dlopen search the library path.
  const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
  // keeps the plug-in's symbols from resolving those of libraries loaded later.
  handle = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw ClapHostError("cannot load the plug-in " + path + ": " +
                        (reason != nullptr ? reason : "unknown reason"));
  }
  std::string problem;
  // The order of the tests matters: each relies on the ones before it, and initialiseShared comes
  // last because it takes a count that must be given back.
  entryRecord = static_cast<const clap::PluginEntry*>(dlsym(handle, clap::kEntrySymbol));
  if (entryRecord == nullptr) {
    problem = path + " is not a CLAP plug-in: it exports no " + clap::kEntrySymbol;
  } else if (!clap::isCompatible(entryRecord->clapVersion)) {
    problem = path + " speaks CLAP " + versionText(entryRecord->clapVersion) +
              ", which this host does not speak";
  } else if (entryRecord->init == nullptr || entryRecord->getFactory == nullptr ||
             entryRecord->deinit == nullptr) {
    problem = path + " has an incomplete CLAP entry";
  } else if (!initialiseShared(*entryRecord, path)) {
    problem = "the plug-in " + path + " refused to initialise";
  } else {
    pluginFactory =
        static_cast<const clap::PluginFactory*>(entryRecord->getFactory(clap::kPluginFactoryId));
    if (pluginFactory != nullptr && pluginFactory->getPluginCount != nullptr &&
        pluginFactory->getPluginDescriptor != nullptr && pluginFactory->createPlugin != nullptr)
      return;
    problem = path + " provides no plug-in factory";
    // Only this failure comes after a successful init, so only it returns the count.
    deinitialiseShared(*entryRecord);
  }
  // A throwing constructor gets no destructor call, so the handle is closed here, whatever the
  // unload policy.
  dlclose(handle);
  throw ClapHostError(problem);
}

ClapModule::~ClapModule() {
  // deinit is code inside the library and so must run before dlclose. With kNever the entry is
  // still deinitialised, but the object stays loaded.
  deinitialiseShared(*entryRecord);
  if (unloadPolicy == Unload::kOnDestruction) dlclose(handle);
}

bool ClapModule::isResident(const std::string& path) {
  // RTLD_NOLOAD yields a handle only if the object is already loaded, but that handle counts as a
  // reference, which dlclose gives back.
  void* probe = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (probe == nullptr) return false;
  dlclose(probe);
  return true;
}

const void* ClapModule::otherFactory(const char* factoryId) const {
  return entryRecord->getFactory(factoryId);
}

std::vector<ClapPluginDescription> ClapModule::plugins() const {
  std::vector<ClapPluginDescription> found;
  const uint32_t count = pluginFactory->getPluginCount(pluginFactory);
  for (uint32_t index = 0; index < count; ++index) {
    const clap::PluginDescriptor* descriptor =
        pluginFactory->getPluginDescriptor(pluginFactory, index);
    if (descriptor == nullptr)
      throw ClapHostError(modulePath + " gives no descriptor for plug-in " + std::to_string(index));
    if (!clap::isCompatible(descriptor->clapVersion))
      throw ClapHostError(modulePath + " describes plug-in " + std::to_string(index) + " in CLAP " +
                          versionText(descriptor->clapVersion) +
                          ", which this host does not speak");
    if (descriptor->id == nullptr || *descriptor->id == '\0' || descriptor->name == nullptr ||
        *descriptor->name == '\0')
      throw ClapHostError(modulePath + " describes plug-in " + std::to_string(index) +
                          " without an ID or a name");
    ClapPluginDescription description{descriptor->id,
                                      descriptor->name,
                                      textOrEmpty(descriptor->vendor),
                                      textOrEmpty(descriptor->version),
                                      textOrEmpty(descriptor->description),
                                      {}};
    // The list ends at a null pointer; a null list means no features.
    if (descriptor->features != nullptr)
      for (const char* const* feature = descriptor->features; *feature != nullptr; ++feature)
        description.features.emplace_back(*feature);
    found.push_back(std::move(description));
  }
  return found;
}
