#include "formats/lv2/sorvo_filter_lv2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <span>

#include <lv2/atom/util.h>

#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/port_indices.h"

namespace {

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// How the state keeps 30 floats: an atom:Vector body and its elements.
struct FloatVector {
  LV2_Atom_Vector_Body body;
  float values[kNumParams];
};
static_assert(sizeof(FloatVector) == sizeof(LV2_Atom_Vector_Body) + kNumParams * sizeof(float));

constexpr uint32_t kStateFlags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;

std::optional<double> numberIn(const LV2_Atom* atom, const Urids& urids) {
  if (atom == nullptr) return std::nullopt;
  if (atom->type == urids.atomFloat && atom->size >= sizeof(float))
    return reinterpret_cast<const LV2_Atom_Float*>(atom)->body;
  if (atom->type == urids.atomDouble && atom->size >= sizeof(double))
    return reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
  if (atom->type == urids.atomInt && atom->size >= sizeof(int32_t))
    return reinterpret_cast<const LV2_Atom_Int*>(atom)->body;
  if (atom->type == urids.atomLong && atom->size >= sizeof(int64_t))
    return static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
  return std::nullopt;
}

}  // namespace

SorvoFilterLv2* SorvoFilterLv2::create(double rate, const LV2_Feature* const* features) {
  const LV2_URID_Map* map = findUridMap(features);
  if (map == nullptr) return nullptr;
  return new (std::nothrow) SorvoFilterLv2(rate, *map);
}

SorvoFilterLv2::SorvoFilterLv2(double rate, const LV2_URID_Map& map)
    : urids(map), messages(urids), sampleRate(rate) {
  position.setSampleRate(rate);
  for (int32_t i = 0; i < kNumParams; ++i) lastRead[i] = PluginCore::parameterDefault(i);
  // The host's rate, which a VST 2.4 host sets before it resumes the effect;
  // from here on a restore derives its settings at that rate.
  core.setSampleRate(static_cast<float>(rate));
}

void SorvoFilterLv2::connectPort(uint32_t port, void* data) {
  if (port < static_cast<uint32_t>(kNumParams)) {
    controls[port] = static_cast<const float*>(data);
    return;
  }
  switch (port) {
    case kInputLeftPort:
      inputs[0] = static_cast<float*>(data);
      break;
    case kInputRightPort:
      inputs[1] = static_cast<float*>(data);
      break;
    case kOutputLeftPort:
      outputs[0] = static_cast<float*>(data);
      break;
    case kOutputRightPort:
      outputs[1] = static_cast<float*>(data);
      break;
    case kMidiInPort:
      midiIn = static_cast<const LV2_Atom_Sequence*>(data);
      break;
    case kTimeInPort:
      timeIn = static_cast<const LV2_Atom_Sequence*>(data);
      break;
    case kMessagesOutPort:
      messagesOut = static_cast<LV2_Atom_Sequence*>(data);
      break;
    case kLatencyPort:
      latency = static_cast<float*>(data);
      break;
    default:
      break;
  }
}

// The VST 2.4 effect's resume.
void SorvoFilterLv2::activate() { core.setSampleRate(static_cast<float>(sampleRate)); }

void SorvoFilterLv2::run(uint32_t frames) {
  messages.begin(messagesOut);
  if (latency != nullptr) *latency = 0.0f;
  if (resendParameters) {
    sendParameterValues();
    resendParameters = false;
  }
  applyChangedControls();
  readEvents(frames);
  // A run of no frames only takes the ports and events in, as a VST 2.4
  // host's calls between blocks: the engine is not run, so the host time is
  // read at the next block, as it is there, and the MIDI is in force from the
  // next sample processed.
  const std::span<const TimedMidiMessage> midi(midiMessages.data(), midiCount);
  if (frames > 0 && inputs[0] && inputs[1] && outputs[0] && outputs[1]) {
    const auto count = static_cast<int32_t>(
        std::min<uint32_t>(frames, static_cast<uint32_t>(std::numeric_limits<int32_t>::max())));
    PluginBlock block;
    block.inputs = inputs;
    block.outputs = outputs;
    block.frames = count;
    block.midi = midi;
    block.time = this;
    core.process(block);
  } else {
    for (const TimedMidiMessage& m : midi) core.handleMidi(m.status, m.data1, m.data2);
  }
  messages.end();
  position.endRun(frames);
}

// In index order, as a VST 2.4 host's setParameter calls come. The first run
// reads every port, as a VST 2.4 host sets the program after it resumed the
// effect; from then on only what moved: a host keeps the port value it set,
// not what linking made of it, so reapplying an unchanged port would undo the
// linking.
void SorvoFilterLv2::applyChangedControls() {
  for (int32_t i = 0; i < kNumParams; ++i) {
    const float* port = controls[i];
    if (port == nullptr) continue;
    const float value = *port;
    if (controlsRead && sameBits(value, lastRead[i])) continue;
    lastRead[i] = value;
    core.setParameter(i, value);
  }
  controlsRead = true;
}

// MIDI takes effect at its frame in the run; the frame of a time:Position
// decides from where its position counts (the engine reads the host time at
// the run's first frame). The two inputs are read as one sequence in frame
// order, and either may carry any event: a host that knows only one atom
// input sends everything there.
void SorvoFilterLv2::readEvents(uint32_t frames) {
  midiCount = 0;
  const LV2_Atom_Sequence* const sequences[2] = {midiIn, timeIn};
  const LV2_Atom_Event* next[2] = {};
  for (int i = 0; i < 2; ++i) {
    const LV2_Atom_Sequence* sequence = sequences[i];
    if (sequence == nullptr || sequence->atom.type != urids.atomSequence ||
        sequence->atom.size < sizeof(LV2_Atom_Sequence_Body))
      continue;
    const LV2_Atom_Event* first = lv2_atom_sequence_begin(&sequence->body);
    if (!lv2_atom_sequence_is_end(&sequence->body, sequence->atom.size, first)) next[i] = first;
  }
  bool runTimeTaken = false;
  while (next[0] != nullptr || next[1] != nullptr) {
    // At the same frame the MIDI input's event first.
    const int from = next[1] == nullptr || (next[0] != nullptr &&
                                            next[0]->time.frames <= next[1]->time.frames)
                         ? 0
                         : 1;
    const LV2_Atom_Event* event = next[from];
    const LV2_Atom_Sequence* sequence = sequences[from];
    const LV2_Atom_Event* after = lv2_atom_sequence_next(event);
    next[from] = lv2_atom_sequence_is_end(&sequence->body, sequence->atom.size, after) ? nullptr
                                                                                       : after;
    const int64_t frame = std::clamp<int64_t>(event->time.frames, 0, frames);
    if (!runTimeTaken && frame > 0) {
      runTimeKnown = position.timeAt(0, runTime);
      runTimeTaken = true;
    }
    readEvent(*event, frame);
  }
  if (!runTimeTaken) runTimeKnown = position.timeAt(0, runTime);
}

void SorvoFilterLv2::readEvent(const LV2_Atom_Event& event, int64_t frame) {
  const LV2_Atom& body = event.body;
  if (body.type == urids.midiEvent) {
    // A run with more messages than this is no performance a host sends;
    // the rest are left out rather than taken out of order.
    if (body.size == 0 || midiCount == midiMessages.size()) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&body + 1);
    midiMessages[midiCount++] = {static_cast<int32_t>(frame), bytes[0],
                                 body.size > 1 ? bytes[1] : uint8_t{0},
                                 body.size > 2 ? bytes[2] : uint8_t{0}};
  } else if ((body.type == urids.atomObject || body.type == urids.atomBlank) &&
             body.size >= sizeof(LV2_Atom_Object_Body)) {
    readObject(reinterpret_cast<const LV2_Atom_Object*>(&body), frame);
  }
}

void SorvoFilterLv2::readObject(const LV2_Atom_Object* object, int64_t frame) {
  if (object->body.otype == urids.timePosition) {
    const LV2_Atom* bar = nullptr;
    const LV2_Atom* barBeat = nullptr;
    const LV2_Atom* beatsPerBar = nullptr;
    const LV2_Atom* beatUnit = nullptr;
    const LV2_Atom* beatsPerMinute = nullptr;
    const LV2_Atom* speed = nullptr;
    lv2_atom_object_get(object, urids.timeBar, &bar, urids.timeBarBeat, &barBeat,
                        urids.timeBeatsPerBar, &beatsPerBar, urids.timeBeatUnit, &beatUnit,
                        urids.timeBeatsPerMinute, &beatsPerMinute, urids.timeSpeed, &speed, 0);
    PositionUpdate update;
    update.bar = numberIn(bar, urids);
    update.barBeat = numberIn(barBeat, urids);
    update.beatsPerBar = numberIn(beatsPerBar, urids);
    update.beatUnit = numberIn(beatUnit, urids);
    update.beatsPerMinute = numberIn(beatsPerMinute, urids);
    update.speed = numberIn(speed, urids);
    position.update(update, frame);
  } else if (object->body.otype == urids.editorOpened) {
    // The VST 2.4 editor's open: the next block reads the host time and
    // sends the tempo; and an editor that only knows the port values learns
    // what linking made of them.
    editorOpen = true;
    core.checkTempo();
    sendParameterValues();
    if (core.editorScale() > 0.0f)
      tellEditor(lv2_uris::kStoredEditorScaleIndex, core.editorScale());
  } else if (object->body.otype == urids.editorClosed) {
    editorOpen = false;
  } else if (object->body.otype == urids.editorScale) {
    const LV2_Atom* scale = nullptr;
    lv2_atom_object_get(object, urids.messageValue, &scale, 0);
    if (scale != nullptr && scale->type == urids.atomFloat && scale->size == sizeof(float)) {
      const float chosen = reinterpret_cast<const LV2_Atom_Float*>(scale)->body;
      if (std::isfinite(chosen) && chosen > 0.0f) core.setEditorScale(chosen);
    }
  }
}

void SorvoFilterLv2::sendParameterValues() {
  for (int32_t i = 0; i < kNumParams; ++i) tellEditor(i, core.parameterValue(i));
}

void SorvoFilterLv2::tellEditor(int32_t index, float value) {
  if (editorOpen) messages.write(index, value);
}

bool SorvoFilterLv2::hostTime(PluginTime& time) {
  if (!runTimeKnown) return false;
  time = runTime;
  return true;
}

// The editor follows the control ports through the host, which tells it of
// every port it sets; only the display messages go from here.
void SorvoFilterLv2::editorMessage(int32_t index, float value) {
  if (index >= kNumParams) tellEditor(index, value);
}

// LV2 has no automation the plug-in writes: the editor shows what linking
// made of the ports.
void SorvoFilterLv2::parameterChangedByEffect(int32_t index, float value) {
  tellEditor(index, value);
}

LV2_State_Status SorvoFilterLv2::save(LV2_State_Store_Function store, LV2_State_Handle handle) {
  const PluginStateBlob setting = core.saveState();
  const LV2_State_Status stored = store(handle, urids.stateSetting, setting.data(), setting.size(),
                                        urids.atomChunk, kStateFlags);
  if (stored != LV2_STATE_SUCCESS) return stored;
  FloatVector portValues{{sizeof(float), urids.atomFloat}, {}};
  for (int32_t i = 0; i < kNumParams; ++i) portValues.values[i] = lastRead[i];
  return store(handle, urids.statePortValues, &portValues, sizeof portValues, urids.atomVector,
               kStateFlags);
}

namespace {

bool readFloatVector(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, LV2_URID key,
                     const Urids& urids, float (&values)[kNumParams]) {
  std::size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  const void* data = retrieve(handle, key, &size, &type, &flags);
  if (data == nullptr || type != urids.atomVector || size != sizeof(FloatVector)) return false;
  FloatVector vector;
  std::memcpy(&vector, data, sizeof vector);
  if (vector.body.child_size != sizeof(float) || vector.body.child_type != urids.atomFloat)
    return false;
  std::memcpy(values, vector.values, sizeof values);
  return true;
}

}  // namespace

bool SorvoFilterLv2::restoreParameterValues(LV2_State_Retrieve_Function retrieve,
                                            LV2_State_Handle handle) {
  float parameters[kNumParams];
  if (!readFloatVector(retrieve, handle, urids.stateParameters, urids, parameters)) return false;
  // Consistent among themselves, so linking leaves them as they are.
  for (int32_t i = 0; i < kNumParams; ++i) core.setParameter(i, parameters[i]);
  return true;
}

LV2_State_Status SorvoFilterLv2::restore(LV2_State_Retrieve_Function retrieve,
                                         LV2_State_Handle handle) {
  std::size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  const void* setting = retrieve(handle, urids.stateSetting, &size, &type, &flags);
  if (setting != nullptr) {
    if (type != urids.atomChunk) return LV2_STATE_ERR_BAD_TYPE;
    const std::span<const uint8_t> blob(static_cast<const uint8_t*>(setting), size);
    // A refused blob changes nothing.
    if (core.restoreState(blob) != StateRefusal::kAccepted) return LV2_STATE_ERR_UNKNOWN;
  } else if (!restoreParameterValues(retrieve, handle)) {
    // A preset carries only port values: nothing to do here.
    return LV2_STATE_SUCCESS;
  }
  resendParameters = true;
  // The ports the host restores then read as unchanged, and only a port the
  // host moves afterwards is applied.
  float portValues[kNumParams];
  const bool portsSaved =
      readFloatVector(retrieve, handle, urids.statePortValues, urids, portValues);
  for (int32_t i = 0; i < kNumParams; ++i)
    lastRead[i] = portsSaved ? portValues[i] : core.parameterValue(i);
  controlsRead = true;
  return LV2_STATE_SUCCESS;
}
