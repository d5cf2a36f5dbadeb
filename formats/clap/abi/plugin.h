// A plug-in instance and the host it lives in, as the two see each other: the
// plug-in's descriptor and its function record, the host's identity and its
// requests. Bracketed notes name the thread and state a call is allowed in:
// the main thread, the audio thread (one at a time, maybe a different OS
// thread per call), or any thread; "active" lies between activate and
// deactivate, "processing" between startProcessing and stopProcessing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/version.h"

namespace clap {

struct Process;
using ProcessStatus = int32_t;

struct PluginDescriptor {
  Version clapVersion;
  // ID and name are required and not blank; the other texts may be empty.
  // The ID stays the same across versions, in reverse-domain form.
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manualUrl;
  const char* supportUrl;
  const char* version;
  const char* description;
  // Keywords for the host's browser, ended by a null pointer.
  const char* const* features;
};

inline constexpr char kFeatureAudioEffect[] = "audio-effect";
inline constexpr char kFeatureFilter[] = "filter";
inline constexpr char kFeatureStereo[] = "stereo";

struct Plugin {
  const PluginDescriptor* desc;
  void* pluginData;
  // [main] The first call after creation; the host and its extensions are
  // available from here on. False: the host destroys the instance.
  bool (*init)(const Plugin* plugin);
  // [main, not active]
  void (*destroy)(const Plugin* plugin);
  // [main, not active] Allocation and preparation happen here; every later
  // process call has between minFrames and maxFrames frames (1 <= min <= max).
  bool (*activate)(const Plugin* plugin, double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  // [main, active]
  void (*deactivate)(const Plugin* plugin);
  // [audio, active, not processing]
  bool (*startProcessing)(const Plugin* plugin);
  // [audio, active, processing]
  void (*stopProcessing)(const Plugin* plugin);
  // [audio, active] Clears the signal state; parameter values stay.
  void (*reset)(const Plugin* plugin);
  // [audio, active, processing] Everything the record points to is valid
  // during the call only.
  ProcessStatus (*process)(const Plugin* plugin, const Process* process);
  // [any thread] Null for an extension the plug-in lacks; not before init.
  const void* (*getExtension)(const Plugin* plugin, const char* id);
  // [main] The answer to Host::requestCallback.
  void (*onMainThread)(const Plugin* plugin);
};

struct Host {
  Version clapVersion;
  void* hostData;
  // Name and version are required.
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // [any thread] Null for an extension the host lacks; not before the
  // plug-in's init.
  const void* (*getExtension)(const Host* host, const char* extensionId);
  // [any thread] Asks for deactivate and activate again, when the host sees fit.
  void (*requestRestart)(const Host* host);
  // [any thread] Asks for activation and processing.
  void (*requestProcess)(const Host* host);
  // [any thread] Asks for one onMainThread call, soon.
  void (*requestCallback)(const Host* host);
};

static_assert(sizeof(PluginDescriptor) == 88);
static_assert(offsetof(PluginDescriptor, id) == 16);
static_assert(offsetof(PluginDescriptor, name) == 24);
static_assert(offsetof(PluginDescriptor, vendor) == 32);
static_assert(offsetof(PluginDescriptor, version) == 64);
static_assert(offsetof(PluginDescriptor, description) == 72);
static_assert(offsetof(PluginDescriptor, features) == 80);

static_assert(sizeof(Plugin) == 96);
static_assert(offsetof(Plugin, pluginData) == 8);
static_assert(offsetof(Plugin, init) == 16);
static_assert(offsetof(Plugin, destroy) == 24);
static_assert(offsetof(Plugin, activate) == 32);
static_assert(offsetof(Plugin, deactivate) == 40);
static_assert(offsetof(Plugin, startProcessing) == 48);
static_assert(offsetof(Plugin, stopProcessing) == 56);
static_assert(offsetof(Plugin, reset) == 64);
static_assert(offsetof(Plugin, process) == 72);
static_assert(offsetof(Plugin, getExtension) == 80);
static_assert(offsetof(Plugin, onMainThread) == 88);

static_assert(sizeof(Host) == 88);
static_assert(offsetof(Host, hostData) == 16);
static_assert(offsetof(Host, name) == 24);
static_assert(offsetof(Host, version) == 48);
static_assert(offsetof(Host, getExtension) == 56);
static_assert(offsetof(Host, requestRestart) == 64);
static_assert(offsetof(Host, requestProcess) == 72);
static_assert(offsetof(Host, requestCallback) == 80);

}  // namespace clap
