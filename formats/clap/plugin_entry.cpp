// The composition root of the CLAP module: clap_entry, the only exported
// symbol, with the plug-in factory (one descriptor), the preset discovery
// factory that lists the factory programs, and the one place where the
// effect meets its editor.
#include <cstring>
#include <memory>
#include <new>

#include "editor/edited_effect.h"
#include "editor/sorvo_filter_edit.h"
#include "formats/clap/abi/entry.h"
#include "formats/clap/abi/presets.h"
#include "formats/clap/identity.h"
#include "formats/clap/sorvo_filter_clap.h"
#include "gui/cframe.h"
#include "params/factory_programs.h"

#ifndef DROVANELLE_VERSION
#error "the build defines DROVANELLE_VERSION"
#endif

namespace {

// ---- The effect and its editor ----

class EditedClapEffect final : public EditedEffect {
 public:
  // Keeps a reference only, so the effect has to outlive this adapter.
  explicit EditedClapEffect(SorvoFilterClap& edited) : effect(edited) {}

  float getParameter(int32_t index) override { return effect.editedValue(index); }
  void setParameter(int32_t index, float value) override { effect.setWithoutHost(index, value); }
  void setParameterAutomated(int32_t index, float value) override {
    effect.editParameter(index, value);
  }
  void beginEdit(int32_t tag) override { effect.beginGesture(tag); }
  void endEdit(int32_t tag) override { effect.endGesture(tag); }
  void updateDisplay() override { effect.valuesChanged(); }
  void checkTempo() override { effect.checkTempo(); }
  bool requestEditorSize(int32_t width, int32_t height) override {
    return effect.requestEditorSize(width, height);
  }
  void storeEditorScale(float scale) override { effect.storeEditorScale(scale); }

 private:
  SorvoFilterClap& effect;
};

// Joins the effect and the editor in both directions: the effect drives the editor through
// ClapEditorView, and the editor's own calls come back to the effect through the EditedClapEffect
// member.
class SorvoFilterClapEditor final : public ClapEditorView {
 public:
  explicit SorvoFilterClapEditor(SorvoFilterClap& effect) : edited(effect), editor(edited) {}

  bool open(unsigned long parentWindow) override {
    // An X11 window ID is a number, not an address; it merely travels inside the pointer argument
    // that the editor's open takes.
    editor.open(reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow)));
    // Without a window in the parent the frame would draw offscreen, which
    // no host shows.
    if (editor.getFrame() != nullptr && editor.getFrame()->getWindowId() != 0) return true;
    // Undoes the half-done open, so that a false result leaves the editor closed.
    editor.close();
    return false;
  }
  void close() override { editor.close(); }
  void idle() override { editor.idle(); }
  // Taken from the editor's rectangle and not from the frame, which can be null.
  uint32_t width() const override { return static_cast<uint32_t>(editor.getRect().width()); }
  uint32_t height() const override { return static_cast<uint32_t>(editor.getRect().height()); }
  void setScale(double scale) override { editor.setScale(scale); }
  int eventDescriptor() const override {
    const CFrame* frame = editor.getFrame();
    return frame != nullptr ? frame->getEventDescriptor() : -1;
  }
  void setParameter(int32_t index, float value) override { editor.setParameter(index, value); }

 private:
  // Must be declared before editor, which is constructed from it; members are built in declaration
  // order and destroyed in reverse, so the editor never outlasts its link to the effect.
  EditedClapEffect edited;
  SorvoFilterEdit editor;
};

// Null when there is no memory for the object. The nothrow form covers that allocation alone, not
// exceptions from the constructors.
ClapEditorView* makeEditor(SorvoFilterClap& effect) {
  return new (std::nothrow) SorvoFilterClapEditor(effect);
}

// ---- Plug-in factory ----

constexpr const char* kFeatures[] = {clap::kFeatureAudioEffect, clap::kFeatureFilter,
                                     clap::kFeatureStereo, nullptr};
// Plug-in records point to this descriptor, hence the static storage. The feature list ends in a
// null pointer because no count goes with it.
constexpr clap::PluginDescriptor kDescriptor{clap::kVersion,
                                             clap_identity::kPluginId,
                                             clap_identity::kName,
                                             clap_identity::kVendor,
                                             "",
                                             "",
                                             "",
                                             DROVANELLE_VERSION,
                                             clap_identity::kDescription,
                                             kFeatures};

uint32_t pluginCount(const clap::PluginFactory*) { return 1; }

const clap::PluginDescriptor* pluginDescriptor(const clap::PluginFactory*, uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}

const clap::Plugin* createPlugin(const clap::PluginFactory*, const clap::Host* host,
                                 const char* pluginId) {
  // The null tests come before the version is read and the ID compared. A host announcing 0.19.0
  // is turned away, as its major number is below 1.
  if (host == nullptr || pluginId == nullptr || !clap::isCompatible(host->clapVersion) ||
      std::strcmp(pluginId, clap_identity::kPluginId) != 0)
    return nullptr;
  try {
    // The host receives only the record; the object behind it lives until the host calls that
    // record's destroy.
    return (new SorvoFilterClap(*host, kDescriptor, makeEditor))->record();
  } catch (const std::bad_alloc&) {
    // The caller uses a C interface and cannot catch, so a failed allocation becomes a null
    // result.
    return nullptr;
  }
}

constexpr clap::PluginFactory kPluginFactory{&pluginCount, &pluginDescriptor, &createPlugin};

// ---- Preset discovery: the eight factory programs, inside the plug-in ----

constexpr char kLocationName[] = "Drovanelle factory programs";
constexpr clap::PresetProviderDescriptor kProviderDescriptor{
    clap::kVersion, clap_identity::kPresetProviderId, kLocationName, clap_identity::kVendor};
// Indexed by program number; each key is one digit and its terminator. If kNumFactoryPrograms
// grows, the added keys would be empty strings without a compile error, so extend this list with
// it.
constexpr char kLoadKeys[kNumFactoryPrograms][2] = {"0", "1", "2", "3", "4", "5", "6", "7"};

// The record the host sees, along with the indexer that providerInit needs later. The record's
// providerData points back to the whole object, so a copy would still refer to the original.
struct FactoryProgramProvider {
  clap::PresetProvider record;
  const clap::PresetIndexer* indexer;
};

const FactoryProgramProvider& providerOf(const clap::PresetProvider* provider) {
  return *static_cast<const FactoryProgramProvider*>(provider->providerData);
}

// Declares the single location. It has no path, because the programs are inside the plug-in.
// createProvider has already refused a null indexer.
bool providerInit(const clap::PresetProvider* provider) {
  const clap::PresetIndexer* indexer = providerOf(provider).indexer;
  const clap::PresetLocation location{clap::kPresetIsFactoryContent, kLocationName,
                                      clap::kPresetLocationPlugin, nullptr};
  return indexer->declareLocation(indexer, &location);
}

// Matches the new in createProvider; the record is part of the freed object, so the provider
// pointer is dead afterwards.
void providerDestroy(const clap::PresetProvider* provider) { delete &providerOf(provider); }

bool providerMetadata(const clap::PresetProvider*, uint32_t locationKind, const char*,
                      const clap::PresetMetadataReceiver* receiver) {
  if (locationKind != clap::kPresetLocationPlugin || receiver == nullptr) return false;
  // The ID has to equal the one in kDescriptor for a host to match the presets to this plug-in.
  const clap::UniversalPluginId plugin{"clap", clap_identity::kPluginId};
  for (int32_t program = 0; program < kNumFactoryPrograms; ++program) {
    // Opens a preset; the three calls after it describe the one just opened, so they must follow
    // it. False means the receiver wants no more.
    if (!receiver->beginPreset(receiver, cProgramNames[program], kLoadKeys[program])) break;
    receiver->addPluginId(receiver, &plugin);
    receiver->setFlags(receiver, clap::kPresetIsFactoryContent);
    receiver->addCreator(receiver, clap_identity::kVendor);
  }
  // An early stop by the receiver also counts as success.
  return true;
}

const void* providerExtension(const clap::PresetProvider*, const char*) { return nullptr; }

uint32_t providerCount(const clap::PresetDiscoveryFactory*) { return 1; }

const clap::PresetProviderDescriptor* providerDescriptor(const clap::PresetDiscoveryFactory*,
                                                         uint32_t index) {
  return index == 0 ? &kProviderDescriptor : nullptr;
}

const clap::PresetProvider* createProvider(const clap::PresetDiscoveryFactory*,
                                           const clap::PresetIndexer* indexer,
                                           const char* providerId) {
  if (indexer == nullptr || providerId == nullptr ||
      std::strcmp(providerId, clap_identity::kPresetProviderId) != 0)
    return nullptr;
  auto* provider = new (std::nothrow) FactoryProgramProvider{
      {&kProviderDescriptor, nullptr, &providerInit, &providerDestroy, &providerMetadata,
       &providerExtension},
      indexer};
  if (provider == nullptr) return nullptr;
  // Can only be set now, since the object's address is not known until new returns. providerOf
  // depends on it, so it must be done before the host gets the record.
  provider->record.providerData = provider;
  return &provider->record;
}

constexpr clap::PresetDiscoveryFactory kPresetDiscoveryFactory{&providerCount, &providerDescriptor,
                                                               &createProvider};

// ---- Entry ----

bool entryInit(const char*) { return true; }
void entryDeinit() {}

// Hands out constants, so the host has nothing to free. The preset discovery factory answers to
// two IDs with the same record.
const void* entryFactory(const char* factoryId) {
  if (factoryId == nullptr) return nullptr;
  if (std::strcmp(factoryId, clap::kPluginFactoryId) == 0) return &kPluginFactory;
  if (std::strcmp(factoryId, clap::kPresetDiscoveryFactoryId) == 0 ||
      std::strcmp(factoryId, clap::kPresetDiscoveryFactoryIdCompat) == 0)
    return &kPresetDiscoveryFactory;
  return nullptr;
}

}  // namespace

// The host looks this symbol up by name: extern "C" keeps the name unmangled and gives the const
// external linkage, and the attribute exports it even when the build hides symbols by default.
extern "C" __attribute__((visibility("default"))) const clap::PluginEntry clap_entry{
    clap::kVersion, &entryInit, &entryDeinit, &entryFactory};
