#include "tests/lv2/lv2_test_host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include "lv2/lv2_uris.h"

namespace {

constexpr std::size_t kAtomBufferBytes = 1 << 16;

}  // namespace

Lv2World::Lv2World() : lilv(lilv_world_new()) {
  // The system's specifications only: a bundle installed elsewhere (in ~/.lv2,
  // say) must not stand in for the one under test.
  LilvNode* path = lilv_new_string(lilv, "/usr/lib/lv2");
  lilv_world_set_option(lilv, LILV_OPTION_LV2_PATH, path);
  lilv_node_free(path);
  lilv_world_load_all(lilv);
  LilvNode* bundle = lilv_new_file_uri(lilv, nullptr, DROVANELLE_LV2_BUNDLE "/");
  lilv_world_load_bundle(lilv, bundle);
  lilv_node_free(bundle);
}

Lv2World::~Lv2World() { lilv_world_free(lilv); }

const LilvPlugin* Lv2World::plugin() const {
  LilvNode* id = uri(lv2_uris::kPlugin);
  const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lilv), id);
  lilv_node_free(id);
  return found;
}

Lv2TestHost::Lv2TestHost(double sampleRate, bool withUridMap)
    : featureList(withUridMap ? mapFeatures : noFeatures),
      eventBuffer(kAtomBufferBytes / sizeof(uint64_t)),
      messageBuffer(kAtomBufferBytes / sizeof(uint64_t)),
      messageCapacity(kAtomBufferBytes) {
  const LilvPlugin* plugin = lv2.plugin();
  if (plugin == nullptr) throw std::runtime_error("the bundle does not describe the plug-in");
  lv2_atom_forge_init(&forge, &mapFeature);
  chunkType = map(LV2_ATOM__Chunk);
  sequenceType = map(LV2_ATOM__Sequence);
  objectType = map(LV2_ATOM__Object);
  messageType = map(lv2_uris::kMessage);
  messageIndexKey = map(lv2_uris::kMessageIndex);
  messageValueKey = map(lv2_uris::kMessageValue);
  instance = lilv_plugin_instantiate(plugin, sampleRate, featureList);
  if (instance == nullptr) return;

  std::vector<float> defaults(lilv_plugin_get_num_ports(plugin));
  lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
  for (uint32_t i = 0; i < kNumParams; ++i) {
    controlValues[i] = defaults[i];
    lilv_instance_connect_port(instance, i, &controlValues[i]);
  }
  lilv_instance_connect_port(instance, kLatencyPort, &latencyValue);
  connectAtomPorts(true, true);
}

Lv2TestHost::~Lv2TestHost() {
  if (instance == nullptr) return;
  if (active) lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
}

LV2_URID Lv2TestHost::mapUri(LV2_URID_Map_Handle handle, const char* uri) {
  return static_cast<Lv2TestHost*>(handle)->map(uri);
}

const char* Lv2TestHost::unmapUri(LV2_URID_Unmap_Handle handle, LV2_URID id) {
  return static_cast<const Lv2TestHost*>(handle)->unmap(id);
}

LV2_URID Lv2TestHost::map(const char* uri) const {
  const auto found = ids.find(uri);
  if (found != ids.end()) return found->second;
  uris.emplace_back(uri);
  const auto id = static_cast<LV2_URID>(uris.size());
  ids.emplace(uri, id);
  return id;
}

const char* Lv2TestHost::unmap(LV2_URID id) const {
  return (id >= 1 && id <= uris.size()) ? uris[id - 1].c_str() : nullptr;
}

void Lv2TestHost::connectAtomPorts(bool events, bool messages) {
  eventsConnected = events;
  messagesConnected = messages;
  if (instance == nullptr) return;
  lilv_instance_connect_port(instance, kEventsInPort, events ? eventBuffer.data() : nullptr);
  lilv_instance_connect_port(instance, kMessagesOutPort, messages ? messageBuffer.data() : nullptr);
}

void Lv2TestHost::startEvents() {
  if (eventsStarted) return;
  lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(eventBuffer.data()),
                            kAtomBufferBytes);
  lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
  eventsStarted = true;
}

void Lv2TestHost::addMidi(int64_t frame, std::vector<uint8_t> bytes) {
  startEvents();
  lv2_atom_forge_frame_time(&forge, frame);
  lv2_atom_forge_atom(&forge, static_cast<uint32_t>(bytes.size()), map(LV2_MIDI__MidiEvent));
  // Writes the bytes and pads to the next atom.
  lv2_atom_forge_write(&forge, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void Lv2TestHost::addPosition(int64_t frame, const PositionUpdate& p) {
  startEvents();
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, frame);
  lv2_atom_forge_object(&forge, &object, 0, map(LV2_TIME__Position));
  if (p.bar) {
    lv2_atom_forge_key(&forge, map(LV2_TIME__bar));
    lv2_atom_forge_long(&forge, static_cast<int64_t>(*p.bar));
  }
  if (p.barBeat) {
    lv2_atom_forge_key(&forge, map(LV2_TIME__barBeat));
    lv2_atom_forge_double(&forge, *p.barBeat);
  }
  if (p.beatsPerBar) {
    lv2_atom_forge_key(&forge, map(LV2_TIME__beatsPerBar));
    lv2_atom_forge_float(&forge, static_cast<float>(*p.beatsPerBar));
  }
  if (p.beatUnit) {
    lv2_atom_forge_key(&forge, map(LV2_TIME__beatUnit));
    lv2_atom_forge_int(&forge, static_cast<int32_t>(*p.beatUnit));
  }
  if (p.beatsPerMinute) {
    lv2_atom_forge_key(&forge, map(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, static_cast<float>(*p.beatsPerMinute));
  }
  if (p.speed) {
    lv2_atom_forge_key(&forge, map(LV2_TIME__speed));
    lv2_atom_forge_float(&forge, static_cast<float>(*p.speed));
  }
  lv2_atom_forge_pop(&forge, &object);
}

void Lv2TestHost::addObject(int64_t frame, const char* type) {
  startEvents();
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, frame);
  lv2_atom_forge_object(&forge, &object, 0, map(type));
  lv2_atom_forge_pop(&forge, &object);
}

void Lv2TestHost::activate() {
  lilv_instance_activate(instance);
  active = true;
}

void Lv2TestHost::run(float* left, float* right, uint32_t frames) {
  inLeft.assign(left, left + frames);
  inRight.assign(right, right + frames);
  outLeft.assign(frames, 0.0f);
  outRight.assign(frames, 0.0f);
  lilv_instance_connect_port(instance, kInputLeftPort, inLeft.data());
  lilv_instance_connect_port(instance, kInputRightPort, inRight.data());
  lilv_instance_connect_port(instance, kOutputLeftPort, outLeft.data());
  lilv_instance_connect_port(instance, kOutputRightPort, outRight.data());

  startEvents();
  lv2_atom_forge_pop(&forge, &sequenceFrame);
  eventsStarted = false;
  auto* out = reinterpret_cast<LV2_Atom_Sequence*>(messageBuffer.data());
  out->atom.size = messageCapacity;
  out->atom.type = chunkType;

  lilv_instance_run(instance, frames);
  std::copy(outLeft.begin(), outLeft.end(), left);
  std::copy(outRight.begin(), outRight.end(), right);
}

void Lv2TestHost::runStereo(std::vector<float>& left, std::vector<float>& right,
                            uint32_t blockSize) {
  const std::size_t frames = std::min(left.size(), right.size());
  for (std::size_t start = 0; start < frames; start += blockSize) {
    const auto count = static_cast<uint32_t>(std::min<std::size_t>(blockSize, frames - start));
    run(left.data() + start, right.data() + start, count);
  }
}

bool Lv2TestHost::messageSequenceValid() const {
  const auto* out = reinterpret_cast<const LV2_Atom_Sequence*>(messageBuffer.data());
  if (out->atom.type != sequenceType) return false;
  if (sizeof(LV2_Atom) + out->atom.size > messageCapacity) return false;
  const auto* end = reinterpret_cast<const uint8_t*>(&out->body) + out->atom.size;
  int64_t last = 0;
  LV2_ATOM_SEQUENCE_FOREACH(out, event) {
    const auto* eventEnd = reinterpret_cast<const uint8_t*>(&event->body + 1) + event->body.size;
    if (eventEnd > end || event->time.frames < last) return false;
    last = event->time.frames;
  }
  return true;
}

std::vector<Lv2TestHost::Message> Lv2TestHost::messages() const {
  std::vector<Message> found;
  const auto* out = reinterpret_cast<const LV2_Atom_Sequence*>(messageBuffer.data());
  if (!messagesConnected || out->atom.type != sequenceType) return found;
  LV2_ATOM_SEQUENCE_FOREACH(out, event) {
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
    if (event->body.type != objectType || object->body.otype != messageType)
      continue;
    const LV2_Atom* index = nullptr;
    const LV2_Atom* value = nullptr;
    lv2_atom_object_get(object, messageIndexKey, &index, messageValueKey, &value, 0);
    if (index == nullptr || value == nullptr) continue;
    found.push_back({reinterpret_cast<const LV2_Atom_Int*>(index)->body,
                     reinterpret_cast<const LV2_Atom_Float*>(value)->body});
  }
  return found;
}

std::vector<std::vector<uint64_t>> Lv2TestHost::messageAtoms() const {
  std::vector<std::vector<uint64_t>> atoms;
  const auto* out = reinterpret_cast<const LV2_Atom_Sequence*>(messageBuffer.data());
  if (!messagesConnected || out->atom.type != sequenceType) return atoms;
  LV2_ATOM_SEQUENCE_FOREACH(out, event) {
    const std::size_t bytes = sizeof(LV2_Atom) + event->body.size;
    std::vector<uint64_t> atom((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    std::memcpy(atom.data(), &event->body, bytes);
    atoms.push_back(std::move(atom));
  }
  return atoms;
}
