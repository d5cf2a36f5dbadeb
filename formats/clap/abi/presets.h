// Presets a host can list in its own browser and load into the plug-in. A
// host finds them through the preset discovery factory of the module: a
// provider declares where presets live (files, or inside the plug-in itself)
// and reports each preset's name and load key; the host then loads one with
// the plug-in's preset-load extension, by location and key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/plugin.h"
#include "formats/clap/abi/version.h"

namespace clap {

inline constexpr char kExtPresetLoad[] = "clap.preset-load/2";
// The same interface under the name it had before it was declared stable,
// which hosts of that time ask for.
inline constexpr char kExtPresetLoadCompat[] = "clap.preset-load.draft/2";
inline constexpr char kPresetDiscoveryFactoryId[] = "clap.preset-discovery-factory/2";
inline constexpr char kPresetDiscoveryFactoryIdCompat[] = "clap.preset-discovery-factory/draft-2";

enum PresetLocationKind : uint32_t {
  // The location is a file or folder path.
  kPresetLocationFile = 0,
  // The presets are part of the plug-in; the location is null.
  kPresetLocationPlugin = 1,
};

enum PresetFlags : uint32_t {
  kPresetIsFactoryContent = 1u << 0,
  kPresetIsUserContent = 1u << 1,
  kPresetIsDemoContent = 1u << 2,
  kPresetIsFavorite = 1u << 3,
};

struct PluginPresetLoad {
  // [main] loadKey picks one preset within the location; false when it
  // failed (the plug-in reports why through HostPresetLoad::onError).
  bool (*fromLocation)(const Plugin* plugin, uint32_t locationKind, const char* location,
                       const char* loadKey);
};

// Both calls are [main].
struct HostPresetLoad {
  void (*onError)(const Host* host, uint32_t locationKind, const char* location,
                  const char* loadKey, int32_t osError, const char* message);
  // Keeps the host's browser in step with a preset the plug-in loaded itself.
  void (*loaded)(const Host* host, uint32_t locationKind, const char* location,
                 const char* loadKey);
};

// A plug-in named across formats: abi "clap" and the descriptor's ID.
struct UniversalPluginId {
  const char* abi;
  const char* id;
};

using Timestamp = uint64_t;  // seconds since 1970, 0 for unknown

// The host's collector for the presets of one location. None of it is
// thread-safe.
struct PresetMetadataReceiver {
  void* receiverData;
  void (*onError)(const PresetMetadataReceiver* receiver, int32_t osError, const char* message);
  // Starts a preset; name and load key are required within a container (and
  // so for presets inside the plug-in). False: report no further presets.
  bool (*beginPreset)(const PresetMetadataReceiver* receiver, const char* name,
                      const char* loadKey);
  void (*addPluginId)(const PresetMetadataReceiver* receiver, const UniversalPluginId* pluginId);
  void (*setSoundpackId)(const PresetMetadataReceiver* receiver, const char* soundpackId);
  // PresetFlags; the location's flags when not called.
  void (*setFlags)(const PresetMetadataReceiver* receiver, uint32_t flags);
  void (*addCreator)(const PresetMetadataReceiver* receiver, const char* creator);
  void (*setDescription)(const PresetMetadataReceiver* receiver, const char* description);
  void (*setTimestamps)(const PresetMetadataReceiver* receiver, Timestamp creationTime,
                        Timestamp modificationTime);
  void (*addFeature)(const PresetMetadataReceiver* receiver, const char* feature);
  void (*addExtraInfo)(const PresetMetadataReceiver* receiver, const char* key, const char* value);
};

struct PresetFiletype {
  const char* name;
  const char* description;
  // Without the dot; null or empty matches every file.
  const char* fileExtension;
};

struct PresetLocation {
  uint32_t flags;  // PresetFlags
  const char* name;
  uint32_t kind;  // PresetLocationKind
  // Null for kPresetLocationPlugin.
  const char* location;
};

// Declared by providers that ship sound packs; not used here.
struct PresetSoundpack;

struct PresetProviderDescriptor {
  Version clapVersion;
  const char* id;
  const char* name;
  const char* vendor;
};

// Not thread-safe.
struct PresetProvider {
  const PresetProviderDescriptor* desc;
  void* providerData;
  // Declares the provider's file types and locations to the indexer.
  bool (*init)(const PresetProvider* provider);
  void (*destroy)(const PresetProvider* provider);
  // Reports the presets of one declared location to the receiver.
  bool (*getMetadata)(const PresetProvider* provider, uint32_t locationKind, const char* location,
                      const PresetMetadataReceiver* receiver);
  const void* (*getExtension)(const PresetProvider* provider, const char* extensionId);
};

// The host's side of a provider's init. Not thread-safe; no call back into
// the provider from within these.
struct PresetIndexer {
  Version clapVersion;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  void* indexerData;
  bool (*declareFiletype)(const PresetIndexer* indexer, const PresetFiletype* filetype);
  bool (*declareLocation)(const PresetIndexer* indexer, const PresetLocation* location);
  bool (*declareSoundpack)(const PresetIndexer* indexer, const PresetSoundpack* soundpack);
  const void* (*getExtension)(const PresetIndexer* indexer, const char* extensionId);
};

// Every call is thread-safe.
struct PresetDiscoveryFactory {
  uint32_t (*count)(const PresetDiscoveryFactory* factory);
  const PresetProviderDescriptor* (*getDescriptor)(const PresetDiscoveryFactory* factory,
                                                   uint32_t index);
  // The provider may not use the indexer before its init.
  const PresetProvider* (*create)(const PresetDiscoveryFactory* factory,
                                  const PresetIndexer* indexer, const char* providerId);
};

static_assert(sizeof(PluginPresetLoad) == 8);
static_assert(sizeof(HostPresetLoad) == 16);
static_assert(offsetof(HostPresetLoad, loaded) == 8);
static_assert(sizeof(UniversalPluginId) == 16);
static_assert(sizeof(PresetMetadataReceiver) == 88);
static_assert(offsetof(PresetMetadataReceiver, beginPreset) == 16);
static_assert(offsetof(PresetMetadataReceiver, addPluginId) == 24);
static_assert(offsetof(PresetMetadataReceiver, setFlags) == 40);
static_assert(offsetof(PresetMetadataReceiver, setTimestamps) == 64);
static_assert(offsetof(PresetMetadataReceiver, addExtraInfo) == 80);
static_assert(sizeof(PresetFiletype) == 24);
static_assert(sizeof(PresetLocation) == 32);
static_assert(offsetof(PresetLocation, name) == 8);
static_assert(offsetof(PresetLocation, kind) == 16);
static_assert(offsetof(PresetLocation, location) == 24);
static_assert(sizeof(PresetProviderDescriptor) == 40);
static_assert(offsetof(PresetProviderDescriptor, id) == 16);
static_assert(offsetof(PresetProviderDescriptor, vendor) == 32);
static_assert(sizeof(PresetProvider) == 48);
static_assert(offsetof(PresetProvider, init) == 16);
static_assert(offsetof(PresetProvider, getMetadata) == 32);
static_assert(offsetof(PresetProvider, getExtension) == 40);
static_assert(sizeof(PresetIndexer) == 88);
static_assert(offsetof(PresetIndexer, name) == 16);
static_assert(offsetof(PresetIndexer, indexerData) == 48);
static_assert(offsetof(PresetIndexer, declareFiletype) == 56);
static_assert(offsetof(PresetIndexer, getExtension) == 80);
static_assert(sizeof(PresetDiscoveryFactory) == 24);
static_assert(offsetof(PresetDiscoveryFactory, create) == 16);

}  // namespace clap
