// A VST 3 module as a Linux host loads it: a bundle folder (Name.vst3, its
// binary found where the bundle layout puts it) or a shared object named
// directly, opened with dlopen, entered through ModuleEntry, its factory
// taken from GetPluginFactory and its classes read once. The factory gets
// the host's context when it takes one (IPluginFactory3). Destruction
// releases the factory, calls ModuleExit and closes the shared object.
#pragma once

#include <string>
#include <vector>

#include "formats/vst3/abi/vst3_factory.h"
#include "hosts/vst3/host_application.h"

struct Vst3FactoryInfo {
  std::string vendor;
  std::string url;
  std::string email;
  int32_t flags = 0;
};

// A class as the newest description the factory offers gives it (Unicode,
// then the second generation, then the first, whose extra fields stay empty).
struct Vst3ClassInfo {
  vst3::Uid cid{};
  int32_t cardinality = 0;
  std::string category;
  std::string name;
  uint32_t classFlags = 0;
  std::string subCategories;
  std::string vendor;
  std::string version;
  std::string sdkVersion;
};

class Vst3Module {
 public:
  // Whether the shared object is closed with the module. Hosts that keep a
  // module open for the process's lifetime spare it exit handlers or GUI
  // libraries that would run against unmapped code after dlclose.
  enum class Unload { kOnDestruction, kNever };

  // Throws Vst3HostError when nothing loadable is at the path, an entry
  // point is missing, ModuleEntry refuses or there is no factory.
  explicit Vst3Module(const std::string& path, Unload unload = Unload::kOnDestruction);
  ~Vst3Module();
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  // The path given, and the shared object loaded from it.
  const std::string& path() const { return modulePath; }
  const std::string& binaryPath() const { return binary; }

  vst3::IPluginFactory* factory() const { return pluginFactory; }
  const Vst3FactoryInfo& factoryInfo() const { return info; }
  const std::vector<Vst3ClassInfo>& classes() const { return classList; }
  // The first class of the audio effect category, or null.
  const Vst3ClassInfo* firstAudioEffect() const;
  // The context handed to the factory and to the objects made from it.
  HostApplication& hostContext() { return host; }

 private:
  void readClasses();

  std::string modulePath;
  std::string binary;
  void* handle = nullptr;
  Unload unloadPolicy;
  vst3::ModuleExitFunction moduleExit = nullptr;
  vst3::IPluginFactory* pluginFactory = nullptr;
  Vst3FactoryInfo info;
  std::vector<Vst3ClassInfo> classList;
  HostApplication host;
};
