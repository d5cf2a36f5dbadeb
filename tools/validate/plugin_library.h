// A plug-in shared object opened with dlopen, and its VSTPluginMain.
#pragma once

#include <string>

#include "platform/vst/vst2_abi.h"

using PluginEntry = AEffect* (*)(audioMasterCallback);

class PluginLibrary {
 public:
  // Throws std::runtime_error when the file cannot be loaded or has no entry
  // point.
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Whether the file is in the process at all (RTLD_NOLOAD): after the last
  // handle is closed, a library that can be unloaded is gone.
  static bool isResident(const std::string& path);

  PluginEntry entry() const { return entryPoint; }
  const std::string& path() const { return libraryPath; }

 private:
  std::string libraryPath;
  void* handle = nullptr;
  PluginEntry entryPoint = nullptr;
};
