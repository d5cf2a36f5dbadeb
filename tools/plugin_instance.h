// A plug-in loaded from its shared object and created through VSTPluginMain,
// driven only through the AEffect record and its dispatcher, as a host does.
#pragma once

#include <string>
#include <utility>

#include "platform/vst/vst2_abi.h"
#include "tools/host_callback.h"

// Plug-ins print diagnostics to standard output (Drovanelle prints a line when
// it is loaded), but the tool's standard output carries its own report. While a
// plug-in is loaded, whatever it prints there is discarded.
class StdoutDiversion {
 public:
  StdoutDiversion();
  ~StdoutDiversion();
  StdoutDiversion(const StdoutDiversion&) = delete;
  StdoutDiversion& operator=(const StdoutDiversion&) = delete;

 private:
  int savedStdout = -1;
};

class PluginInstance {
 public:
  // Throws ToolError when the file cannot be loaded, has no entry point, or
  // gives no valid effect. The host state must outlive the instance.
  PluginInstance(const std::string& path, HostState& host);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  AEffect& effect() const { return *aeffect; }
  const std::string& path() const { return libraryPath; }

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) const;

  // A text the effect writes into a host buffer (names, labels, displays),
  // with the effect's answer. The buffer is far larger than any convention and
  // zero-filled, so a text the effect leaves unwritten reads as empty.
  std::pair<std::string, VstIntPtr> readText(VstInt32 opcode, VstInt32 index = 0,
                                             VstIntPtr value = 0) const;

  // Throws ToolError unless the effect takes two inputs and two outputs and
  // offers replacing processing.
  void requireStereoReplacing() const;

 private:
  StdoutDiversion diversion;  // first, so that it covers the plug-in's whole life
  std::string libraryPath;
  void* library = nullptr;
  AEffect* aeffect = nullptr;
};
