/*
 * Runs one CLAP plug-in behind calls that address parameters by index and give their values as a
 * fraction of the range. The constructor loads the module, creates the instance and caches the
 * channel totals, the parameter descriptions and the presets found inside the plug-in. Parameter
 * changes and MIDI gather in one pending list, which process hands over with the next block; a
 * parameter change made while the instance isn't processing is flushed at once instead. Audio
 * calls go in the order activate, startProcessing, process, stopProcessing, deactivate. Refusals
 * by the plug-in to load, activate, start or take a preset come out as EffectHostError.
 */
#include "hosts/clap/clap_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/clap/abi/display_tally.h"
#include "formats/clap/abi/presets.h"
#include "hosts/clap/clap_events.h"
#include "hosts/clap/clap_host_error.h"
#include "hosts/effect/effect_host_error.h"

namespace {

ClapHostProfile toolProfile() {
  ClapHostProfile profile;
  profile.name = "drovanelle command-line host";
  return profile;
}

// What a provider declares and reports, collected for the loader.
struct PresetCollection {
  // Kind and location as declareLocation received them. Cleared before each provider's init, so
  // one provider's locations are not read through another.
  std::vector<std::pair<uint32_t, std::string>> locations;
  // Presets of the location being read: name, load key and whether they
  // name no plug-in or the one loaded.
  struct Found {
    std::string name;
    std::string loadKey;
    // Both flags stay false for a preset that names no plug-in, and both can be true for one that
    // names several.
    bool forOthers = false;
    bool forThis = false;
  };
  std::vector<Found> found;
  // Must be set before a provider is read, since addPluginId compares against it.
  std::string pluginId;
};

// The callbacks are plain functions without an object, so the collection reaches them through the
// data pointer that readPresets puts into the indexer and the receiver.
PresetCollection& collectionOf(const clap::PresetIndexer* indexer) {
  return *static_cast<PresetCollection*>(indexer->indexerData);
}
PresetCollection& collectionOf(const clap::PresetMetadataReceiver* receiver) {
  return *static_cast<PresetCollection*>(receiver->receiverData);
}

// Accepted but not recorded, because file presets are not searched.
bool declareFiletype(const clap::PresetIndexer*, const clap::PresetFiletype*) { return true; }
bool declareLocation(const clap::PresetIndexer* indexer, const clap::PresetLocation* location) {
  if (location == nullptr) return false;
  // A location inside the plug-in has no path and may come with a null pointer, from which a
  // std::string must not be built.
  collectionOf(indexer).locations.emplace_back(location->kind,
                                               location->location ? location->location : "");
  return true;
}
bool declareSoundpack(const clap::PresetIndexer*, const clap::PresetSoundpack*) { return true; }
const void* indexerExtension(const clap::PresetIndexer*, const char*) { return nullptr; }

void receiverError(const clap::PresetMetadataReceiver*, int32_t, const char*) {}
bool beginPreset(const clap::PresetMetadataReceiver* receiver, const char* name,
                 const char* loadKey) {
  // Both strings are copied into the entry, so neither may be null; false tells the provider that
  // the preset was not taken.
  if (name == nullptr || loadKey == nullptr) return false;
  collectionOf(receiver).found.push_back({name, loadKey});
  return true;
}
// The call doesn't say which preset it means: it belongs to the one begun last, so an id that
// comes before the first preset is dropped. An id of another plug-in format counts as forOthers
// even if its text equals ours.
void addPluginId(const clap::PresetMetadataReceiver* receiver, const clap::UniversalPluginId* id) {
  PresetCollection& collection = collectionOf(receiver);
  if (collection.found.empty() || id == nullptr || id->abi == nullptr || id->id == nullptr) return;
  const bool ours = std::strcmp(id->abi, "clap") == 0 && collection.pluginId == id->id;
  (ours ? collection.found.back().forThis : collection.found.back().forOthers) = true;
}
// This and the next three fill receiver slots whose data isn't kept. A provider may call them at
// will, so the slots can't be left null.
void ignoreText(const clap::PresetMetadataReceiver*, const char*) {}
void ignoreFlags(const clap::PresetMetadataReceiver*, uint32_t) {}
void ignoreTimes(const clap::PresetMetadataReceiver*, clap::Timestamp, clap::Timestamp) {}
void ignorePair(const clap::PresetMetadataReceiver*, const char*, const char*) {}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Seconds come from the sample position, so 96000 samples at 48000 Hz give 2.0. Beats and bar are
// filled in only when the quarter position is known.
clap::TransportEvent transportEventOf(const TransportRecord& record, double sampleRate) {
  ClapSongPosition position;
  position.playing = record.playing;
  position.tempo = record.tempo;
  position.seconds = record.samplePosition / sampleRate;
  if (record.quarterPosition) {
    position.beats = record.quarterPosition;
    // Without a known bar start, the current position stands in for it.
    position.barStartBeats = record.barStart.value_or(*record.quarterPosition);
    if (record.timeSignature && record.timeSignature->numerator > 0 &&
        record.timeSignature->denominator > 0) {
      // In 6/8 a bar has 6 * 4 / 8 = 3 quarters, so a bar that starts at quarter 12 gets number 4.
      // The checks above keep a zero out of both divisions, and rounding absorbs small errors in
      // the bar start.
      const double quartersPerBar =
          record.timeSignature->numerator * 4.0 / record.timeSignature->denominator;
      position.barNumber = static_cast<int32_t>(std::llround(position.barStartBeats / quartersPerBar));
    }
  }
  if (record.timeSignature)
    position.timeSignature = ClapTimeSignature{
        static_cast<uint16_t>(record.timeSignature->numerator),
        static_cast<uint16_t>(record.timeSignature->denominator)};
  return makeTransport(0, position);
}

ClapEffect::ClapEffect(const std::string& path, const std::string& pluginId, const HostSetup& setup)
    : modulePath(path), sampleRate(setup.sampleRate) {
  // Module and instance report failures as ClapHostError; they are turned into EffectHostError
  // here, so a caller handles one type for a plug-in that can't be loaded.
  try {
    // Never unloaded, for the reason VstEffect keeps its modules.
    module = std::make_unique<ClapModule>(path, ClapModule::Unload::kNever);
    const std::vector<ClapPluginDescription> listed = module->plugins();
    if (listed.empty()) throw EffectHostError(path + " lists no CLAP plug-in");
    // An empty id takes the first plug-in listed.
    const auto chosen = pluginId.empty() ? listed.begin()
                                         : std::find_if(listed.begin(), listed.end(),
                                                        [&](const ClapPluginDescription& d) {
                                                          return d.id == pluginId;
                                                        });
    if (chosen == listed.end()) throw EffectHostError(path + " has no CLAP plug-in " + pluginId);
    // Copied because the list ends with the try block, while the id and names are needed for later
    // messages, reports and the preset search.
    description = *chosen;
    instance = std::make_unique<ClapInstance>(*module, description.id, toolProfile());
  } catch (const ClapHostError& error) {
    throw EffectHostError(error.what());
  }
  // Channels are summed over the ports: a stereo main input and a stereo side chain count as 4
  // inputs.
  for (const ClapAudioPort& port : instance->audioPorts(true)) inputs += static_cast<int>(port.channelCount);
  for (const ClapAudioPort& port : instance->audioPorts(false)) outputs += static_cast<int>(port.channelCount);
  // A parameter whose description can't be read is left out, which shifts the later ones down. An
  // index into params may therefore differ from the plug-in's own, and calls to the instance name
  // a parameter by its id.
  for (uint32_t index = 0; index < instance->paramCount(); ++index)
    if (const std::optional<clap::ParamInfo> info = instance->paramInfo(index)) params.push_back(*info);
  // Comes last because it needs the module and the chosen description.
  readPresets();
}

ClapEffect::~ClapEffect() = default;

// Only presets inside the plug-in: files would need a search of the disk.
void ClapEffect::readPresets() {
  // Asks under the current factory id first and then under the compatibility id; with neither, the
  // plug-in simply has no programs.
  const auto* factory = static_cast<const clap::PresetDiscoveryFactory*>(
      module->otherFactory(clap::kPresetDiscoveryFactoryId));
  if (factory == nullptr)
    factory = static_cast<const clap::PresetDiscoveryFactory*>(
        module->otherFactory(clap::kPresetDiscoveryFactoryIdCompat));
  if (factory == nullptr) return;
  PresetCollection collection;
  collection.pluginId = description.id;
  // Indexer, receiver and collection are locals shared by all providers. Each provider is
  // destroyed in the loop turn that created it, so none outlives the pointers it was given.
  const clap::PresetIndexer indexer{clap::kVersion, "drovanelle", "Vandrek", "", "1.0.0",
                                    &collection,   &declareFiletype, &declareLocation,
                                    &declareSoundpack, &indexerExtension};
  const clap::PresetMetadataReceiver receiver{
      &collection,  &receiverError, &beginPreset, &addPluginId, &ignoreText, &ignoreFlags,
      &ignoreText,  &ignoreText,    &ignoreTimes, &ignoreText,  &ignorePair};
  for (uint32_t p = 0; p < factory->count(factory); ++p) {
    const clap::PresetProviderDescriptor* provided = factory->getDescriptor(factory, p);
    if (provided == nullptr || provided->id == nullptr) continue;
    const clap::PresetProvider* provider = factory->create(factory, &indexer, provided->id);
    if (provider == nullptr) continue;
    collection.locations.clear();
    // Providers declare their locations during init, so the list is read only afterwards. A
    // provider whose init fails is still destroyed below.
    if (provider->init(provider)) {
      for (const auto& [kind, location] : collection.locations) {
        if (kind != clap::kPresetLocationPlugin) continue;
        collection.found.clear();
        // The location passed is null because presets inside the plug-in have no path. If the call
        // fails, the presets already collected from this location are dropped.
        if (!provider->getMetadata(provider, kind, nullptr, &receiver)) continue;
        // A preset that names only other plug-ins is skipped; one that names this plug-in among
        // others, or names none, is kept.
        for (const PresetCollection::Found& preset : collection.found)
          if (preset.forThis || !preset.forOthers)
            presets.push_back({preset.name, kind, location, preset.loadKey});
      }
    }
    provider->destroy(provider);
  }
}

// The index must lie in the parameter list; it isn't checked here, nor in parameterDisplay and
// parameterValue.
std::string ClapEffect::parameterName(int index) const {
  return params[static_cast<std::size_t>(index)].name;
}

std::string ClapEffect::parameterDisplay(int index) const {
  const clap::ParamInfo& info = params[static_cast<std::size_t>(index)];
  // If the instance can't give the current value, the parameter's default is shown.
  const double plain = instance->paramValue(info.id).value_or(info.defaultValue);
  if (const std::optional<std::string> text = instance->valueToText(info.id, plain)) return *text;
  char number[32];
  std::snprintf(number, sizeof number, "%g", plain);
  return number;
}

// Maps the plug-in's own range to 0 to 1: with a range of -60 to 12, -24 gives 36 / 72 = 0.5. A
// parameter whose range is empty gives 0 instead of a division by zero. The result isn't clamped,
// so a plain value outside the range gives one outside 0 to 1.
float ClapEffect::normalisedOf(int index, double plain) const {
  const clap::ParamInfo& info = params[static_cast<std::size_t>(index)];
  const double span = info.maxValue - info.minValue;
  return static_cast<float>(span > 0.0 ? (plain - info.minValue) / span : 0.0);
}

float ClapEffect::parameterValue(int index) const {
  const clap::ParamInfo& info = params[static_cast<std::size_t>(index)];
  return normalisedOf(index, instance->paramValue(info.id).value_or(info.defaultValue));
}

// Gives nothing both for an index out of range and for text the plug-in can't read.
std::optional<float> ClapEffect::parameterValueOfText(int index, const std::string& text) {
  if (index < 0 || index >= parameterCount()) return std::nullopt;
  const std::optional<double> plain =
      instance->textToValue(params[static_cast<std::size_t>(index)].id, text);
  if (!plain) return std::nullopt;
  return normalisedOf(index, *plain);
}

std::vector<std::pair<float, std::string>> ClapEffect::namedValues(int index) const {
  std::vector<std::pair<float, std::string>> named;
  if (index < 0 || index >= parameterCount()) return named;
  const clap::ParamInfo& info = params[static_cast<std::size_t>(index)];
  // Each step costs a call into the plug-in, so lists over a span above 1024 are not built.
  if ((info.flags & clap::kParamIsEnum) == 0 || info.maxValue - info.minValue > 1024.0) return named;
  // Walks the whole numbers in the range: 0 to 3 gives the values 0, 1/3, 2/3 and 1. Steps without
  // a text are left out, so the list can have gaps.
  for (double step = std::ceil(info.minValue); step <= info.maxValue; step += 1.0)
    if (const std::optional<std::string> text = instance->valueToText(info.id, step))
      named.emplace_back(normalisedOf(index, step), *text);
  return named;
}

double ClapEffect::plainOf(int index, float value) const {
  const clap::ParamInfo& info = params[static_cast<std::size_t>(index)];
  const double plain = info.minValue + static_cast<double>(value) * (info.maxValue - info.minValue);
  return (info.flags & clap::kParamIsStepped) != 0 ? std::round(plain) : plain;
}

void ClapEffect::setParameterValue(int index, float value) {
  if (index < 0 || index >= parameterCount()) return;
  pending.add(makeParamValue(0, params[static_cast<std::size_t>(index)].id, plainOf(index, value)));
  // With no block coming to carry the change, it is sent now, together with anything else still
  // pending.
  if (!instance->processing()) flushPending();
}

// The offset counts in frames from the start of the next block. It has no meaning outside
// processing, where the change takes effect at once; a negative one becomes 0.
void ClapEffect::setParameterValueAt(int index, float value, int offset) {
  if (!instance->processing()) {
    setParameterValue(index, value);
    return;
  }
  if (index < 0 || index >= parameterCount()) return;
  pending.add(makeParamValue(static_cast<uint32_t>(std::max(offset, 0)),
                             params[static_cast<std::size_t>(index)].id, plainOf(index, value)));
}

void ClapEffect::flushPending() {
  instance->flushParams(pending);
  // Without this the next block or flush would deliver the same events again.
  pending.clear();
}

std::string ClapEffect::programName(int index) const {
  return presets[static_cast<std::size_t>(index)].name;
}

void ClapEffect::selectProgram(int index) {
  if (index < 0 || index >= programCount()) return;
  // Looked up under the current extension id, then under the compatibility id. It is asked for
  // only here, so a plug-in that lists presets without being able to load them still opens and
  // fails on selection.
  const auto* loader =
      static_cast<const clap::PluginPresetLoad*>(instance->extension(clap::kExtPresetLoad));
  if (loader == nullptr)
    loader = static_cast<const clap::PluginPresetLoad*>(instance->extension(clap::kExtPresetLoadCompat));
  if (loader == nullptr)
    throw EffectHostError(modulePath + " lists presets but cannot load them (no preset-load)");
  const Preset& preset = presets[static_cast<std::size_t>(index)];
  if (!loader->fromLocation(instance->plugin(), preset.locationKind,
                            preset.locationKind == clap::kPresetLocationPlugin ? nullptr
                                                                               : preset.location.c_str(),
                            preset.loadKey.c_str()))
    throw EffectHostError(modulePath + " refused to load its preset \"" + preset.name + "\"");
}

void ClapEffect::activate(double rate, int blockSize) {
  // Kept because process needs it to turn the transport's sample position into seconds.
  sampleRate = rate;
  // Blocks may hold from 1 frame up to blockSize; a size below 1 is raised to 1 so that the range
  // stays valid.
  if (!instance->activate(rate, 1, static_cast<uint32_t>(std::max(blockSize, 1))))
    throw EffectHostError(modulePath + ": the plug-in " + description.id + " refused to activate");
}

void ClapEffect::deactivate() { instance->deactivate(); }

// Needs a successful activate first. While the instance is processing, parameter changes wait for
// process instead of being flushed.
void ClapEffect::startProcessing() {
  if (!instance->startProcessing())
    throw EffectHostError(modulePath + ": the plug-in " + description.id + " refused to start processing");
}

void ClapEffect::stopProcessing() { instance->stopProcessing(); }

// Call it before the process call of the block that begins at blockStart, since the events go out
// with the next block.
void ClapEffect::sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) {
  for (const TimedMidiEvent& event : events) {
    // Turns a stream position into an offset in the block: frame 1030 in a block that starts at
    // 1024 gives 6. The limit to 0 comes before the cast, because a negative number would wrap to
    // a huge unsigned time.
    const auto time = static_cast<uint32_t>(std::max<int64_t>(event.frame - blockStart, 0));
    // Bytes beyond the message's size are sent as 0, so a two-byte program change gets a zero
    // third byte.
    pending.add(makeMidi(time, 0, event.bytes[0], event.size > 1 ? event.bytes[1] : 0,
                         event.size > 2 ? event.bytes[2] : 0));
  }
}

void ClapEffect::process(float** in, float** out, int frames) {
  // Lives until the function ends because the instance gets a pointer to it. Without a transport
  // that pointer is null.
  std::optional<clap::TransportEvent> time;
  if (transport != nullptr) time = transportEventOf(*transport, sampleRate);
  instance->process(in, out, static_cast<uint32_t>(frames), pending, time ? &*time : nullptr);
  pending.clear();
  // The main loop's turn between blocks: requested callbacks and flushes.
  instance->idle();
}

// An empty result means there is at least one channel each way. With neither, the message names
// the input.
std::string ClapEffect::processingProblem() const {
  if (inputs == 0 || outputs == 0)
    return modulePath + " has no audio " + (inputs == 0 ? "input" : "output") +
           ", which drovanelle needs";
  return {};
}

PluginReport ClapEffect::report() const {
  PluginReport report;
  report.format = "CLAP";
  report.pluginPath = modulePath;
  report.effectName = description.name;
  report.vendor = description.vendor;
  report.product = description.name;
  report.inputs = inputs;
  report.outputs = outputs;
  // CLAP lets a host ask for the latency only while the plug-in is active; otherwise the report's
  // field keeps its initial value.
  if (instance->active()) report.initialDelay = static_cast<int32_t>(instance->latency().value_or(0));
  PluginReport::ClapDetails details;
  details.id = description.id;
  details.version = description.version;
  details.description = description.description;
  details.features = description.features;
  for (const ClapNotePort& port : instance->notePorts(true)) details.noteInputs.push_back(port.name);
  details.editor = instance->extension("clap.gui") != nullptr;
  report.clap = details;
  for (std::size_t i = 0; i < params.size(); ++i) {
    PluginReport::Parameter parameter;
    parameter.index = static_cast<int32_t>(i);
    parameter.name = trimmed(params[i].name);
    parameter.value = parameterValue(static_cast<int>(i));
    parameter.display = parameterDisplay(static_cast<int>(i));
    // The id is shown because the index is only a place in this host's list, while the plug-in
    // knows the parameter by its id.
    parameter.label = "id " + std::to_string(params[i].id);
    report.parameters.push_back(parameter);
  }
  // No program is marked as current, since selectProgram keeps no record of its choice.
  report.currentProgram = -1;
  for (std::size_t i = 0; i < presets.size(); ++i)
    report.programs.push_back({static_cast<int32_t>(i), presets[i].name});
  return report;
}

std::optional<SweepTally> ClapEffect::sweepTally() const {
  const auto* tally =
      static_cast<const clap::PluginDisplayTally*>(instance->extension(clap::kExtDisplayTally));
  if (tally == nullptr) return std::nullopt;
  // Starts at zero, so a count the plug-in doesn't write reads as 0.
  clap::DisplayTally counts{};
  tally->read(instance->plugin(), &counts);
  return SweepTally{counts.sweepStarts, counts.tracePoints, counts.silenceNotices, counts.clipLamps};
}

std::unique_ptr<OffscreenEditor> ClapEffect::openOffscreenEditor(double, double) {
  throw EffectHostError("a CLAP plug-in's editor opens only in a host's window, so --editor-png needs "
                        "a VST 2.4 plug-in");
}
