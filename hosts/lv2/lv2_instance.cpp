/*
 * Creates one plug-in instance through lilv, owns the memory behind its control and atom ports,
 * and runs it block by block. The constructor sorts the ports by kind, sizes the buffers and only
 * then connects them; audio ports are connected anew by each run. Events added between runs are
 * written into the atom input buffers, which open on first use. run() closes them, resets the
 * output buffer and calls the plug-in, after which outputEvents() can read that buffer until the
 * next run.
 */
#include "hosts/lv2/lv2_instance.h"

#include <algorithm>
#include <cstring>

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/parameters/parameters.h>
#include <lv2/time/time.h>

#include "hosts/lv2/lv2_host_error.h"

namespace {

// Room for each atom port, 65536 bytes. The buffers are held as 8192 values of uint64_t because
// atoms must start on 8-byte boundaries.
constexpr std::size_t kAtomBufferBytes = 1 << 16;

std::string text(const LilvNode* node) { return node ? lilv_node_as_string(node) : ""; }

// Turtle reads 1 as an integer and 1.0 as a decimal, so both kinds are accepted. A missing node,
// or one that is no number, gives the fallback.
float number(const LilvNode* node, float fallback) {
  return node && lilv_node_is_float(node) ? lilv_node_as_float(node)
         : node && lilv_node_is_int(node) ? static_cast<float>(lilv_node_as_int(node))
                                          : fallback;
}

// Frees its nodes when the constructor that uses it ends, also when that ends in an exception. The
// world must still exist then.
class Nodes {
 public:
  explicit Nodes(LilvWorld* lilvWorld) : world(lilvWorld) {}
  ~Nodes() {
    for (LilvNode* n : held) lilv_node_free(n);
  }
  const LilvNode* uri(const char* text) { return held.emplace_back(lilv_new_uri(world, text)); }

 private:
  LilvWorld* world;
  std::vector<LilvNode*> held;
};

// Gaps in the description are filled in order: no minimum means 0, no maximum means 1, and no
// default means the minimum, so a port that states only a minimum of 20 starts at 20.
Lv2ControlPort describeControl(const LilvPlugin* plugin, const LilvPort* port, uint32_t index) {
  Lv2ControlPort control;
  control.index = index;
  control.symbol = text(lilv_port_get_symbol(plugin, port));
  LilvNode* name = lilv_port_get_name(plugin, port);
  control.name = text(name);
  lilv_node_free(name);
  LilvNode* def = nullptr;
  LilvNode* min = nullptr;
  LilvNode* max = nullptr;
  // lilv leaves a node null where the port states no such value; number() and lilv_node_free()
  // both accept that.
  lilv_port_get_range(plugin, port, &def, &min, &max);
  control.minimum = number(min, 0.0f);
  control.maximum = number(max, 1.0f);
  control.defaultValue = number(def, control.minimum);
  lilv_node_free(def);
  lilv_node_free(min);
  lilv_node_free(max);
  if (LilvScalePoints* points = lilv_port_get_scale_points(plugin, port)) {
    LILV_FOREACH(scale_points, i, points) {
      const LilvScalePoint* point = lilv_scale_points_get(points, i);
      control.scalePoints.emplace_back(number(lilv_scale_point_get_value(point), 0.0f),
                                       text(lilv_scale_point_get_label(point)));
    }
    lilv_scale_points_free(points);
    // Pairs sort by value first and by label where values are equal.
    std::sort(control.scalePoints.begin(), control.scalePoints.end());
  }
  return control;
}

}  // namespace

Lv2Instance::Lv2Instance(const Lv2Bundle& pluginBundle, double sampleRate, int maxBlockLength,
                         bool offerFeatures)
    : bundle(pluginBundle),
      blockLength(maxBlockLength),
      rate(static_cast<float>(sampleRate)),
      messageBuffer(kAtomBufferBytes / sizeof(uint64_t)),
      messageCapacity(kAtomBufferBytes) {
  // Mapped once here, so that adding events during a render needs no lookup by string.
  chunkType = uridMap.map(LV2_ATOM__Chunk);
  sequenceType = uridMap.map(LV2_ATOM__Sequence);
  midiEventType = uridMap.map(LV2_MIDI__MidiEvent);
  positionType = uridMap.map(LV2_TIME__Position);
  barKey = uridMap.map(LV2_TIME__bar);
  barBeatKey = uridMap.map(LV2_TIME__barBeat);
  beatsPerBarKey = uridMap.map(LV2_TIME__beatsPerBar);
  beatUnitKey = uridMap.map(LV2_TIME__beatUnit);
  beatsPerMinuteKey = uridMap.map(LV2_TIME__beatsPerMinute);
  speedKey = uridMap.map(LV2_TIME__speed);

  // Block lengths from one frame (hosts may run that little) to the largest
  // the host will run, and the rate, for plug-ins that ask.
  static const int32_t kMinBlock = 1;
  const LV2_URID intType = uridMap.map(LV2_ATOM__Int);
  const LV2_URID floatType = uridMap.map(LV2_ATOM__Float);
  // An option holds the address of its value, not a copy. The values are therefore static or
  // members, which stay in place for as long as the plug-in may read them.
  options[0] = {LV2_OPTIONS_INSTANCE, 0, uridMap.map(LV2_BUF_SIZE__minBlockLength),
                sizeof(int32_t), intType, &kMinBlock};
  options[1] = {LV2_OPTIONS_INSTANCE, 0, uridMap.map(LV2_BUF_SIZE__maxBlockLength),
                sizeof(int32_t), intType, &blockLength};
  options[2] = {LV2_OPTIONS_INSTANCE, 0, uridMap.map(LV2_PARAMETERS__sampleRate), sizeof(float),
                floatType, &rate};
  // An entry of zeros ends the option array.
  options[3] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
  optionsEntry = {LV2_OPTIONS__options, options};
  boundedEntry = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
  if (offerFeatures)
    featureStorage = {uridMap.mapFeature(), uridMap.unmapFeature(), &optionsEntry, &boundedEntry};
  // The null pointer ends the list as LV2 requires. data() is taken only after this last
  // push_back, which may move the storage.
  featureStorage.push_back(nullptr);
  featureList = featureStorage.data();

  const LilvPlugin* p = bundle.plugin();
  Nodes nodes(bundle.world());
  const LilvNode* input = nodes.uri(LV2_CORE__InputPort);
  const LilvNode* controlClass = nodes.uri(LV2_CORE__ControlPort);
  const LilvNode* audio = nodes.uri(LV2_CORE__AudioPort);
  const LilvNode* atom = nodes.uri(LV2_ATOM__AtomPort);
  const LilvNode* optional = nodes.uri(LV2_CORE__connectionOptional);
  const LilvNode* supports = nodes.uri(LV2_ATOM__supports);
  const LilvNode* midiEvent = nodes.uri(LV2_MIDI__MidiEvent);
  const LilvNode* timePosition = nodes.uri(LV2_TIME__Position);
  const LilvNode* designation = nodes.uri(LV2_CORE__designation);
  const LilvNode* controlChannel = nodes.uri(LV2_CORE__control);
  // Places in atomInputs, not port numbers. For each role the first port that declares it is
  // taken.
  std::optional<std::size_t> midiInput, positionInput, controlInput;
  // UINT32_MAX equals no port number, so a plug-in without a latency port never sets latencyPort
  // below.
  const uint32_t latencyIndex =
      lilv_plugin_has_latency(p) ? lilv_plugin_get_latency_port_index(p) : UINT32_MAX;
  const uint32_t ports = lilv_plugin_get_num_ports(p);
  for (uint32_t i = 0; i < ports; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(p, i);
    const bool isInput = lilv_port_is_a(p, port, input);
    if (lilv_port_is_a(p, port, controlClass)) {
      if (isInput) {
        controls.push_back(describeControl(p, port, i));
      } else {
        controlOutputs.push_back(i);
        if (i == latencyIndex) latencyPort = controlOutputs.size() - 1;
      }
    } else if (lilv_port_is_a(p, port, audio)) {
      (isInput ? audioInputs : audioOutputs).push_back(i);
    } else if (lilv_port_is_a(p, port, atom) && isInput) {
      const std::size_t n = atomInputs.size();
      AtomInput& in = atomInputs.emplace_back();
      in.index = i;
      in.buffer.resize(kAtomBufferBytes / sizeof(uint64_t));
      lv2_atom_forge_init(&in.forge, uridMap.mapFeatureData());
      LilvNodes* kinds = lilv_port_get_value(p, port, supports);
      if (!midiInput && lilv_nodes_contains(kinds, midiEvent)) midiInput = n;
      if (!positionInput && lilv_nodes_contains(kinds, timePosition)) positionInput = n;
      lilv_nodes_free(kinds);
      LilvNodes* designations = lilv_port_get_value(p, port, designation);
      if (!controlInput && lilv_nodes_contains(designations, controlChannel)) controlInput = n;
      lilv_nodes_free(designations);
    } else if (lilv_port_is_a(p, port, atom) && !isInput && !messagePort) {
      // Only the first atom output gets a buffer. A further one falls through to the next branch
      // and is refused unless its connection is optional.
      messagePort = i;
    } else if (!lilv_port_has_property(p, port, optional)) {
      // Refused before the plug-in is instantiated, so there is no instance to free.
      throw Lv2HostError(bundle.folder() + ": port " + text(lilv_port_get_symbol(p, port)) +
                         " is of a kind drovanelle cannot connect");
    }
  }
  // A role that no port declares falls back to another input. With MIDI on input 0, positions on
  // input 1 and no control designation, the routes are 0, 1 and 1. With no atom inputs they are
  // all 0, and the add methods return before using them.
  routes = {midiInput.value_or(0), positionInput.value_or(0),
            controlInput.value_or(positionInput.value_or(0))};
  // These vectors get their final size before any port is connected: the plug-in keeps the
  // addresses of their elements, and a later resize could move them.
  controlValues.resize(controls.size());
  for (std::size_t c = 0; c < controls.size(); ++c) controlValues[c] = controls[c].defaultValue;
  controlOutputValues.assign(controlOutputs.size(), 0.0f);

  instance = lilv_plugin_instantiate(p, sampleRate, featureList);
  // No exception here: the object stays without an instance, which the caller has to check before
  // running it.
  if (instance == nullptr) return;
  for (std::size_t c = 0; c < controls.size(); ++c)
    lilv_instance_connect_port(instance, controls[c].index, &controlValues[c]);
  for (std::size_t c = 0; c < controlOutputs.size(); ++c)
    lilv_instance_connect_port(instance, controlOutputs[c], &controlOutputValues[c]);
  connectAtomPorts(true, true);
}

// LV2 wants an active instance deactivated before it is freed.
Lv2Instance::~Lv2Instance() {
  if (instance == nullptr) return;
  if (active) lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
}

float Lv2Instance::latency() const {
  return latencyPort ? controlOutputValues[*latencyPort] : 0.0f;
}

// A side that is switched off is connected to null. The flags are kept because outputEvents() must
// not read a buffer that the plug-in is not connected to.
void Lv2Instance::connectAtomPorts(bool events, bool messages) {
  eventsConnected = events;
  messagesConnected = messages;
  if (instance == nullptr) return;
  for (AtomInput& in : atomInputs)
    lilv_instance_connect_port(instance, in.index, events ? in.buffer.data() : nullptr);
  if (messagePort)
    lilv_instance_connect_port(instance, *messagePort, messages ? messageBuffer.data() : nullptr);
}

// Opens the input's sequence on the first event after a run and returns the open one from then on,
// so MIDI, positions and objects routed to one port share a sequence.
Lv2Instance::AtomInput& Lv2Instance::startEvents(std::size_t input) {
  AtomInput& in = atomInputs[input];
  if (in.started) return in;
  lv2_atom_forge_set_buffer(&in.forge, reinterpret_cast<uint8_t*>(in.buffer.data()),
                            kAtomBufferBytes);
  // The forge keeps the address of sequenceFrame until run() pops it, so the AtomInput must not
  // move in between. The last argument, 0, means that times count in frames.
  lv2_atom_forge_sequence_head(&in.forge, &in.sequenceFrame, 0);
  in.started = true;
  return in;
}

// The frame counts from the start of the next run's block. Without an atom input the message is
// dropped. A 3-byte message takes 24 bytes of the buffer: 8 for the time, 8 for the atom header,
// and the 3 bytes padded to 8.
void Lv2Instance::addMidi(int64_t frame, const uint8_t* bytes, uint32_t size) {
  if (atomInputs.empty()) return;
  LV2_Atom_Forge& forge = startEvents(routes.midi).forge;
  lv2_atom_forge_frame_time(&forge, frame);
  lv2_atom_forge_atom(&forge, size, midiEventType);
  // Writes the bytes and pads to the next atom.
  lv2_atom_forge_write(&forge, bytes, size);
}

void Lv2Instance::addPosition(int64_t frame, const Lv2TimePosition& p) {
  if (atomInputs.empty()) return;
  LV2_Atom_Forge& forge = startEvents(routes.position).forge;
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, frame);
  lv2_atom_forge_object(&forge, &object, 0, positionType);
  // Each field is written as a key followed by its value. An empty field writes neither, so the
  // plug-in can tell unknown from zero.
  if (p.bar) {
    lv2_atom_forge_key(&forge, barKey);
    lv2_atom_forge_long(&forge, *p.bar);
  }
  if (p.barBeat) {
    lv2_atom_forge_key(&forge, barBeatKey);
    lv2_atom_forge_double(&forge, *p.barBeat);
  }
  if (p.beatsPerBar) {
    lv2_atom_forge_key(&forge, beatsPerBarKey);
    lv2_atom_forge_float(&forge, *p.beatsPerBar);
  }
  if (p.beatUnit) {
    lv2_atom_forge_key(&forge, beatUnitKey);
    lv2_atom_forge_int(&forge, *p.beatUnit);
  }
  if (p.beatsPerMinute) {
    lv2_atom_forge_key(&forge, beatsPerMinuteKey);
    lv2_atom_forge_float(&forge, *p.beatsPerMinute);
  }
  if (p.speed) {
    lv2_atom_forge_key(&forge, speedKey);
    lv2_atom_forge_float(&forge, *p.speed);
  }
  // Closes the object only; the sequence around it stays open for further events until run().
  lv2_atom_forge_pop(&forge, &object);
}

// The object has no properties: its type alone is the message.
void Lv2Instance::addObject(int64_t frame, LV2_URID type) {
  if (atomInputs.empty()) return;
  LV2_Atom_Forge& forge = startEvents(routes.objects).forge;
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, frame);
  lv2_atom_forge_object(&forge, &object, 0, type);
  lv2_atom_forge_pop(&forge, &object);
}

// The flag makes repeated calls harmless and tells the destructor whether it has to deactivate.
void Lv2Instance::activate() {
  if (active) return;
  lilv_instance_activate(instance);
  active = true;
}

void Lv2Instance::deactivate() {
  if (!active) return;
  lilv_instance_deactivate(instance);
  active = false;
}

// The caller's buffers may differ from block to block, so audio ports are connected each time, in
// the order of the plug-in's ports. Null for either side connects all its ports to null, which
// suits a run of no frames.
void Lv2Instance::run(float* const* inputs, float* const* outputs, uint32_t frames) {
  for (std::size_t c = 0; c < audioInputs.size(); ++c)
    lilv_instance_connect_port(instance, audioInputs[c], inputs ? inputs[c] : nullptr);
  for (std::size_t c = 0; c < audioOutputs.size(); ++c)
    lilv_instance_connect_port(instance, audioOutputs[c], outputs ? outputs[c] : nullptr);

  for (std::size_t i = 0; i < atomInputs.size(); ++i) {
    // Opened even when nothing was added, so that the plug-in reads an empty sequence and not the
    // events of the block before.
    AtomInput& in = startEvents(i);
    lv2_atom_forge_pop(&in.forge, &in.sequenceFrame);
    in.started = false;
  }
  auto* out = reinterpret_cast<LV2_Atom_Sequence*>(messageBuffer.data());
  // By LV2's convention an output buffer goes in as a Chunk whose size tells the room, and the
  // plug-in replaces this header with its Sequence. If the type is still Chunk after the run, it
  // wrote none. The header must be renewed for each run, since the plug-in overwrites it.
  out->atom.size = messageCapacity;
  out->atom.type = chunkType;

  lilv_instance_run(instance, frames);
}

// Checks that the plug-in wrote a sequence, that it fits the buffer, that each event ends within
// it, and that times are neither negative nor falling: frames 0, 10, 5 fail at the 5. A sequence
// without events passes.
bool Lv2Instance::outputSequenceValid() const {
  const auto* out = reinterpret_cast<const LV2_Atom_Sequence*>(messageBuffer.data());
  if (out->atom.type != sequenceType) return false;
  if (sizeof(LV2_Atom) + out->atom.size > messageCapacity) return false;
  const auto* end = reinterpret_cast<const uint8_t*>(&out->body) + out->atom.size;
  int64_t last = 0;
  LV2_ATOM_SEQUENCE_FOREACH(out, event) {
    // body + 1 is the first byte after the event's atom header, where its size starts to count.
    const auto* eventEnd = reinterpret_cast<const uint8_t*>(&event->body + 1) + event->body.size;
    if (eventEnd > end || event->time.frames < last) return false;
    last = event->time.frames;
  }
  return true;
}

// Copies the events out, so that they stay usable after the next run has reset the buffer.
std::vector<Lv2Instance::OutputEvent> Lv2Instance::outputEvents() const {
  std::vector<OutputEvent> events;
  const auto* out = reinterpret_cast<const LV2_Atom_Sequence*>(messageBuffer.data());
  if (!messagesConnected || !messagePort || out->atom.type != sequenceType) return events;
  LV2_ATOM_SEQUENCE_FOREACH(out, event) {
    // Header and body together, rounded up to whole 8-byte words to keep the copy aligned: a body
    // of 5 bytes makes 13 and takes 2 words.
    const std::size_t bytes = sizeof(LV2_Atom) + event->body.size;
    OutputEvent copy{event->time.frames,
                     std::vector<uint64_t>((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t))};
    std::memcpy(copy.atom.data(), &event->body, bytes);
    events.push_back(std::move(copy));
  }
  return events;
}
