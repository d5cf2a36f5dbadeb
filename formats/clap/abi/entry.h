// What a CLAP module exports: one record named clap_entry, through which a
// host initialises the module with its path, asks for factories by ID and
// finally deinitialises it. The plug-in factory lists descriptors and creates
// plug-in instances.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/plugin.h"
#include "formats/clap/abi/version.h"

namespace clap {

struct PluginEntry {
  Version clapVersion;
  // Called once before anything else, with the module's file path; false
  // leaves the module unusable (no deinit follows). Any thread, never
  // concurrently with another call into the module.
  bool (*init)(const char* pluginPath);
  // Undoes init; afterwards only init may be called again.
  void (*deinit)();
  // Null for a factory the module does not provide. Thread-safe.
  const void* (*getFactory)(const char* factoryId);
};

// The exported name hosts look the entry up under.
inline constexpr char kEntrySymbol[] = "clap_entry";

inline constexpr char kPluginFactoryId[] = "clap.plugin-factory";

// Every function is thread-safe.
struct PluginFactory {
  uint32_t (*getPluginCount)(const PluginFactory* factory);
  // Valid until deinit; null for an index out of range.
  const PluginDescriptor* (*getPluginDescriptor)(const PluginFactory* factory, uint32_t index);
  // Null for an unknown ID. The host record must outlive the plug-in, which
  // must not call back into the host before its init.
  const Plugin* (*createPlugin)(const PluginFactory* factory, const Host* host,
                                const char* pluginId);
};

static_assert(sizeof(void*) == 8, "the layouts below are those of 64-bit hosts");
static_assert(sizeof(PluginEntry) == 40);
static_assert(offsetof(PluginEntry, init) == 16);
static_assert(offsetof(PluginEntry, deinit) == 24);
static_assert(offsetof(PluginEntry, getFactory) == 32);
static_assert(sizeof(PluginFactory) == 24);
static_assert(offsetof(PluginFactory, getPluginDescriptor) == 8);
static_assert(offsetof(PluginFactory, createPlugin) == 16);

}  // namespace clap

// Defined by a plug-in module, looked up by name (kEntrySymbol) by hosts.
extern "C" __attribute__((visibility("default"))) const clap::PluginEntry clap_entry;
