/*
 * Turns each host block into one call of the core and blends the result with the dry input for
 * bypass. process() gathers parameter queues and note events into bounded lists, sorts them by
 * frame, lets the core render, then applies the fade. The core calls back for transport time and
 * to report changes, and those callbacks depend on pointers that process() sets for the block and
 * clears before it returns. setupProcessing must come before setActive: the first stores the rate
 * and sizes the dry buffers, the second hands the rate to the core. State restore and save carry
 * the core's blob together with the bypass flag.
 */
#include "formats/vst3/sorvo_processor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "formats/vst3/component_state.h"
#include "formats/vst3/plugin_ids.h"
#include "formats/vst3/state_stream.h"
#include "formats/vst3/utf16_copy.h"

namespace drovanelle_vst3 {

namespace {

// The bypass fades over this long, so that switching it makes no click.
constexpr float kBypassFadeSeconds = 0.01f;

// Keeps the order of equal frames: the host's order among changes and
// events at one offset. Insertion sort, which needs no memory.
template <class Item>
void sortByFrame(Item* items, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i) {
    const Item item = items[i];
    std::size_t j = i;
    // The strict comparison stops at an equal frame, which is what keeps the sort stable: frames
    // 5, 0, 5 become 0, 5, 5 with the two fives in their first order.
    for (; j > 0 && items[j - 1].frame > item.frame; --j) items[j] = items[j - 1];
    items[j] = item;
  }
}

// Gives the channel pointers of the first bus, or null when the bus, its pointer array or either
// of the first two channels is absent. Channels past the second are ignored.
float** stereoChannels(int32_t busCount, vst3::AudioBusBuffers* buses) {
  if (busCount < 1 || buses == nullptr || buses[0].numChannels < 2) return nullptr;
  float** channels = buses[0].channelBuffers32;
  if (channels == nullptr || channels[0] == nullptr || channels[1] == nullptr) return nullptr;
  return channels;
}

}  // namespace

// Gives the core the member's initial rate, so that it has one before the host calls
// setupProcessing.
SorvoProcessor::SorvoProcessor() { core.setSampleRate(sampleRate); }

vst3::tresult SorvoProcessor::queryInterface(const char* id, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  // The class inherits FUnknown through several interfaces, so a plain cast would be ambiguous.
  // Going through IComponent also returns the same pointer for every FUnknown query, which hosts
  // may compare for identity.
  if (vst3::sameUid(id, vst3::FUnknown::iid) || vst3::sameUid(id, vst3::IPluginBase::iid)) {
    *object = static_cast<vst3::IComponent*>(this);
    addRef();
    return vst3::kResultOk;
  }
  if (offerInterface<vst3::IComponent>(id, this, object) ||
      offerInterface<vst3::IAudioProcessor>(id, this, object) ||
      offerInterface<vst3::IConnectionPoint>(id, this, object) ||
      offerInterface<vst3::IProcessContextRequirements>(id, this, object) ||
      offerInterface<IProcessorLink>(id, this, object)) {
    return vst3::kResultOk;
  }
  return noInterface(object);
}

vst3::tresult SorvoProcessor::initialize(vst3::FUnknown* context) {
  void* answer = nullptr;
  // The queried reference is kept until terminate. The null check on host stops a second call from
  // overwriting a reference still held. A host without IHostApplication is accepted too; sendLink
  // then does nothing.
  if (context != nullptr && host == nullptr &&
      context->queryInterface(vst3::IHostApplication::iid.data(), &answer) == vst3::kResultOk)
    host = static_cast<vst3::IHostApplication*>(answer);
  return vst3::kResultOk;
}

vst3::tresult SorvoProcessor::terminate() {
  // Cleared first, so that later editor messages find no receiver. Nulling host below lets a
  // second terminate pass without another release.
  display.store(nullptr);
  if (host != nullptr) host->release();
  host = nullptr;
  return vst3::kResultOk;
}

vst3::tresult SorvoProcessor::getControllerClassId(char* classId) {
  if (classId == nullptr) return vst3::kInvalidArgument;
  std::memcpy(classId, kControllerUid.bytes, sizeof kControllerUid.bytes);
  return vst3::kResultOk;
}

vst3::tresult SorvoProcessor::setIoMode(int32_t) { return vst3::kResultOk; }

int32_t SorvoProcessor::getBusCount(int32_t type, int32_t direction) {
  if (type == vst3::kAudio) return 1;
  // Events have an input bus and no output bus, while audio has one bus in either direction.
  return type == vst3::kEvent && direction == vst3::kInput ? 1 : 0;
}

vst3::tresult SorvoProcessor::getBusInfo(int32_t type, int32_t direction, int32_t index,
                                         vst3::BusInfo& bus) {
  if (index != 0 || getBusCount(type, direction) < 1) return vst3::kInvalidArgument;
  bus = vst3::BusInfo{};
  bus.mediaType = type;
  bus.direction = direction;
  bus.busType = vst3::kMain;
  bus.flags = vst3::BusInfo::kDefaultActive;
  if (type == vst3::kAudio) {
    bus.channelCount = 2;
    copyUtf16(direction == vst3::kInput ? "Input" : "Output", bus.name);
  } else {
    // Sixteen matches the four channel bits that readEvents keeps in the MIDI status byte.
    bus.channelCount = 16;
    copyUtf16("MIDI In", bus.name);
  }
  return vst3::kResultOk;
}

vst3::tresult SorvoProcessor::getRoutingInfo(vst3::RoutingInfo&, vst3::RoutingInfo&) {
  return vst3::kNotImplemented;
}

vst3::tresult SorvoProcessor::activateBus(int32_t type, int32_t direction, int32_t index,
                                          vst3::TBool) {
  // Checks that the bus exists and records nothing: process() judges by the buffers it is given.
  return index == 0 && getBusCount(type, direction) > 0 ? vst3::kResultOk : vst3::kInvalidArgument;
}

// What the VST 2.4 effect does when it resumes: the rate-dependent settings.
vst3::tresult SorvoProcessor::setActive(vst3::TBool state) {
  if (state != 0) {
    core.setSampleRate(sampleRate);
    // The mix moves by this much per frame: at 44100 Hz the fade takes 441 frames, so the step is
    // 1/441. The lower bound of one frame avoids a step above 1 at very low rates.
    bypassStep = 1.0f / std::max(1.0f, kBypassFadeSeconds * sampleRate);
    // Starts at the settled value, so activation itself does not fade.
    bypassMix = bypassed ? 1.0f : 0.0f;
  }
  return vst3::kResultOk;
}

vst3::tresult SorvoProcessor::setState(vst3::IBStream* state) {
  return restoreComponentState(readStream(state, kComponentStateBytes)) ? vst3::kResultOk
                                                                        : vst3::kResultFalse;
}

bool SorvoProcessor::restoreComponentState(std::span<const uint8_t> bytes) {
  const std::optional<ComponentState> split = splitComponentState(bytes);
  // The bypass flag is taken over after the core has accepted its blob, so a refused state leaves
  // the flag as it was.
  if (!split || core.restoreState(split->blob) != StateRefusal::kAccepted) return false;
  bypassed = split->bypassed;
  return true;
}

vst3::tresult SorvoProcessor::getState(vst3::IBStream* state) {
  const std::vector<uint8_t> bytes = encodeComponentState(core.saveState(), bypassed.load());
  return writeStream(state, bytes) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult SorvoProcessor::setBusArrangements(vst3::SpeakerArrangement* inputs,
                                                 int32_t inputCount,
                                                 vst3::SpeakerArrangement* outputs,
                                                 int32_t outputCount) {
  // Accepts exactly one stereo input with one stereo output. After a refusal the host can read the
  // supported layout from getBusArrangement.
  const bool stereo = inputCount == 1 && outputCount == 1 && inputs != nullptr &&
                      outputs != nullptr && inputs[0] == vst3::kArrangementStereo &&
                      outputs[0] == vst3::kArrangementStereo;
  return stereo ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult SorvoProcessor::getBusArrangement(int32_t direction, int32_t index,
                                                vst3::SpeakerArrangement& arrangement) {
  if (index != 0 || (direction != vst3::kInput && direction != vst3::kOutput))
    return vst3::kInvalidArgument;
  arrangement = vst3::kArrangementStereo;
  return vst3::kResultOk;
}

vst3::tresult SorvoProcessor::canProcessSampleSize(int32_t size) {
  return size == vst3::kSample32 ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::tresult SorvoProcessor::setupProcessing(vst3::ProcessSetup& setup) {
  if (setup.symbolicSampleSize != vst3::kSample32) return vst3::kResultFalse;
  // A rate that is zero, negative or not finite leaves the earlier one in place, and the call
  // still succeeds. The new rate reaches the core at the next activation.
  if (std::isfinite(setup.sampleRate) && setup.sampleRate > 0.0)
    sampleRate = static_cast<float>(setup.sampleRate);
  maxBlock = std::max(0, setup.maxSamplesPerBlock);
  // Allocated here so that process() can copy the dry signal without allocating. Blocks longer
  // than maxBlock do not fit and cannot be crossfaded.
  for (std::vector<float>& channel : dry) channel.assign(static_cast<std::size_t>(maxBlock), 0.0f);
  return vst3::kResultOk;
}

vst3::tresult SorvoProcessor::setProcessing(vst3::TBool) { return vst3::kResultOk; }

vst3::tresult SorvoProcessor::connect(vst3::IConnectionPoint* other) {
  if (other == nullptr) return vst3::kInvalidArgument;
  // The peer is used for this one message and not kept, which is why disconnect has nothing to let
  // go of.
  sendLink(other);
  return vst3::kResultOk;
}

// The processor's address as an integer, which only this module's controller
// reads (the two share the process, whatever passes the message on).
void SorvoProcessor::sendLink(vst3::IConnectionPoint* other) {
  if (host == nullptr) return;
  void* made = nullptr;
  vst3::Uid messageId = vst3::IMessage::iid;
  if (host->createInstance(messageId.bytes, messageId.bytes, &made) != vst3::kResultOk || made == nullptr)
    return;
  auto* message = static_cast<vst3::IMessage*>(made);
  message->setMessageID(kLinkMessageId);
  if (vst3::IAttributeList* attributes = message->getAttributes()) {
    // Converted to the interface before it becomes an integer: with several base classes this
    // address can differ from that of the object, so the reader has to cast back to
    // IProcessorLink.
    IProcessorLink* link = this;
    attributes->setInt(kLinkAttribute, static_cast<int64_t>(reinterpret_cast<intptr_t>(link)));
    other->notify(message);
  }
  // Gives back the reference from createInstance, also when the message had no attribute list.
  message->release();
}

vst3::tresult SorvoProcessor::disconnect(vst3::IConnectionPoint*) { return vst3::kResultOk; }

vst3::tresult SorvoProcessor::notify(vst3::IMessage*) { return vst3::kResultFalse; }

uint32_t SorvoProcessor::getProcessContextRequirements() {
  using Needs = vst3::IProcessContextRequirements;
  // These match the fields hostTime reads; a field added there needs its flag here.
  return Needs::kNeedProjectTimeMusic | Needs::kNeedBarPositionMusic | Needs::kNeedTempo |
         Needs::kNeedTimeSignature | Needs::kNeedTransportState;
}

vst3::tresult SorvoProcessor::process(vst3::ProcessData& data) {
  const int32_t frames = std::max(0, data.numSamples);
  // Set before the changes are read, because a program change in them reports its values through
  // this pointer at once.
  blockOutput = data.outputParameterChanges;
  changeCount = 0;
  midiCount = 0;
  readChanges(data.inputParameterChanges, frames);
  readEvents(data.inputEvents, frames);
  // Queues arrive per parameter, so their points are not in time order across parameters. Since
  // changes are read before events, a controller message stays ahead of a note at the same frame.
  sortByFrame(changes.data(), changeCount);
  sortByFrame(midi.data(), midiCount);

  // 64-bit buffers are refused at set-up; a host that sends them anyway
  // gets its changes taken in and its buffers left alone.
  const bool single = data.symbolicSampleSize == vst3::kSample32;
  float** outputs = single ? stereoChannels(data.numOutputs, data.outputs) : nullptr;
  float** inputs = single ? stereoChannels(data.numInputs, data.inputs) : nullptr;
  // True while bypass is on and also while the mix is still returning from it.
  const bool fading = bypassed.load() || bypassMix > 0.0f;
  const bool fadeFits = frames <= maxBlock;
  if (frames == 0 || outputs == nullptr || (fading && !fadeFits && bypassed)) {
    // Only the changes and messages are taken in, as between two blocks
    // of the VST 2.4 build; a bypass that cannot fade passes the input.
    std::size_t nextChange = 0;
    // Runs one round more than there are messages, and the last round applies the changes left
    // over. With changes at 0 and 64 and a message at 32, the order is change, message, change; at
    // equal frames the change goes first.
    for (std::size_t m = 0; m <= midiCount; ++m) {
      const int32_t until = m < midiCount ? midi[m].frame : INT32_MAX;
      for (; nextChange < changeCount && changes[nextChange].frame <= until; ++nextChange)
        core.setParameter(changes[nextChange].index, changes[nextChange].value);
      if (m < midiCount) core.handleMidi(midi[m].status, midi[m].data1, midi[m].data2);
    }
    if (outputs != nullptr && frames > 0) {
      for (int c = 0; c < 2; ++c) {
        if (inputs == nullptr) std::fill(outputs[c], outputs[c] + frames, 0.0f);
        else if (inputs[c] != outputs[c]) std::memmove(outputs[c], inputs[c], sizeof(float) * static_cast<std::size_t>(frames));
      }
    }
    // No fade ran here, so the mix jumps to its settled value instead of resuming halfway in the
    // next block.
    bypassMix = bypassed ? 1.0f : 0.0f;
    blockOutput = nullptr;
    return vst3::kResultOk;
  }
  if (inputs == nullptr) {
    // No input bus: silence in, read before the output is written.
    for (int c = 0; c < 2; ++c) std::fill(outputs[c], outputs[c] + frames, 0.0f);
    inputs = outputs;
  }
  // A set bit would tell the host that the channel is silent, and the core may write sound.
  data.outputs[0].silenceFlags = 0;
  // Bypass was just switched off and the block is too long for the dry buffers: the fade is
  // dropped and the core's output passes whole.
  if (fading && !fadeFits) bypassMix = 0.0f;
  const bool crossfade = fading && fadeFits;
  if (crossfade) {
    // Must happen before the core runs, as the host may pass the same buffers for input and
    // output.
    for (int c = 0; c < 2; ++c) std::copy(inputs[c], inputs[c] + frames, dry[c].data());
  }

  PluginBlock block;
  block.inputs = inputs;
  block.outputs = outputs;
  block.frames = frames;
  // Both spans point into the processor's own lists, which the next process() call refills.
  block.changes = std::span<const ParameterChange>(changes.data(), changeCount);
  block.midi = std::span<const TimedMidiMessage>(midi.data(), midiCount);
  block.time = this;
  // Held just for the core's run; hostTime answers false at other times.
  blockContext = data.processContext;
  core.process(block);
  blockContext = nullptr;
  if (crossfade) applyBypass(outputs, frames);
  blockOutput = nullptr;
  return vst3::kResultOk;
}

void SorvoProcessor::applyBypass(float** outputs, int32_t frames) {
  const float target = bypassed ? 1.0f : 0.0f;
  for (int32_t i = 0; i < frames; ++i) {
    // The ramp carries on across blocks: with a step of 1/441, a block of 256 frames ends at
    // 256/441 and the next one finishes. min and max land exactly on the target, so the mix then
    // rests. At 0.25 the output is three quarters core and one quarter dry.
    if (bypassMix < target) bypassMix = std::min(target, bypassMix + bypassStep);
    else if (bypassMix > target) bypassMix = std::max(target, bypassMix - bypassStep);
    const float wet = 1.0f - bypassMix;
    for (int c = 0; c < 2; ++c) {
      const float dryPart = dry[c][static_cast<std::size_t>(i)] * bypassMix;
      outputs[c][i] = outputs[c][i] * wet + dryPart;
    }
  }
}

void SorvoProcessor::readChanges(vst3::IParameterChanges* input, int32_t frames) {
  if (input == nullptr) return;
  const int32_t queues = input->getParameterCount();
  for (int32_t q = 0; q < queues; ++q) {
    vst3::IParamValueQueue* queue = input->getParameterData(q);
    if (queue == nullptr) continue;
    const vst3::ParamID id = queue->getParameterId();
    const int32_t points = queue->getPointCount();
    for (int32_t p = 0; p < points; ++p) {
      int32_t offset = 0;
      vst3::ParamValue value = 0.0;
      // A value that is not finite is skipped here, because the clamp below would let NaN through.
      if (queue->getPoint(p, offset, value) != vst3::kResultOk || !std::isfinite(value)) continue;
      offset = std::clamp(offset, 0, frames);
      value = std::clamp(value, 0.0, 1.0);
      if (id < static_cast<vst3::ParamID>(kNumParams)) {
        // When the list is full, further changes are dropped, since growing it would allocate on
        // the audio thread. Program and bypass changes do not use the list.
        if (changeCount < changes.size())
          changes[changeCount++] = {offset, static_cast<int32_t>(id), static_cast<float>(value)};
      } else if (id == kProgramParam) {
        // A program applies at the block's start: the tier's block carries
        // parameter changes, not program changes.
        selectProgram(value);
      } else if (id == kBypassParam) {
        // Takes effect for the whole block whatever its offset; with several points the last one
        // wins.
        bypassed = value >= 0.5;
      } else if (id == kPitchBendParam) {
        const auto bend = static_cast<int32_t>(std::lround(value * kBendRange));
        // MIDI sends the low seven bits first: a bend of 8192 becomes 0x00 and 0x40. The status
        // byte puts bends, like the controllers below, on the first channel.
        addMidi(offset, 0xE0, static_cast<uint8_t>(bend & 0x7F), static_cast<uint8_t>(bend >> 7));
      } else if (id >= kFirstControllerParam && id < static_cast<vst3::ParamID>(kParameterCount)) {
        addMidi(offset, 0xB0, kMappedControllers[id - kFirstControllerParam],
                static_cast<uint8_t>(std::lround(value * kControllerRange)));
      }
    }
  }
}

void SorvoProcessor::readEvents(vst3::IEventList* events, int32_t frames) {
  if (events == nullptr) return;
  const int32_t count = events->getEventCount();
  for (int32_t e = 0; e < count; ++e) {
    vst3::Event event{};
    if (events->getEvent(e, event) != vst3::kResultOk) continue;
    const int32_t frame = std::clamp(event.sampleOffset, 0, frames);
    if (event.type == vst3::Event::kNoteOnEvent) {
      const float velocity = std::clamp(event.noteOn.velocity, 0.0f, 1.0f);
      // Velocity is scaled to seven bits and rounded: 0.5 gives 63.5, which becomes 64. Event
      // types other than note on and note off are passed over.
      addMidi(frame, static_cast<uint8_t>(0x90 | (event.noteOn.channel & 0x0F)),
              static_cast<uint8_t>(event.noteOn.pitch & 0x7F),
              static_cast<uint8_t>(std::lround(velocity * 127.0f)));
    } else if (event.type == vst3::Event::kNoteOffEvent) {
      const float velocity = std::clamp(event.noteOff.velocity, 0.0f, 1.0f);
      addMidi(frame, static_cast<uint8_t>(0x80 | (event.noteOff.channel & 0x0F)),
              static_cast<uint8_t>(event.noteOff.pitch & 0x7F),
              static_cast<uint8_t>(std::lround(velocity * 127.0f)));
    }
  }
}

void SorvoProcessor::addMidi(int32_t frame, uint8_t status, uint8_t data1, uint8_t data2) {
  // Messages beyond the list's capacity are dropped, so nothing is allocated while processing.
  if (midiCount < midi.size()) midi[midiCount++] = {frame, status, data1, data2};
}

void SorvoProcessor::selectProgram(double normalized) {
  // Rounds to the nearest program: if there were five, 0.5 would give index 2. The clamp keeps the
  // index valid even for a value outside 0 to 1.
  const auto program = static_cast<int32_t>(std::lround(normalized * (kNumPrograms - 1)));
  core.selectProgram(std::clamp(program, 0, kNumPrograms - 1));
  reportAllValues();
}

// The host hears of a program's values as of the effect's own changes: a
// restart request while it loads a program is what some hosts cannot take.
void SorvoProcessor::reportAllValues() {
  for (int32_t i = 0; i < kNumParams; ++i) parameterChangedByEffect(i, core.parameterValue(i));
  // The program number goes back in normalised form, the inverse of the scaling in selectProgram.
  parameterChangedByEffect(static_cast<int32_t>(kProgramParam),
                           static_cast<float>(core.currentProgram()) / (kNumPrograms - 1));
}

bool SorvoProcessor::hostTime(PluginTime& time) {
  // Without a context the time is left untouched. Otherwise the values are copied as they are, and
  // the flags set below say which of them the host filled in.
  if (blockContext == nullptr) return false;
  const vst3::ProcessContext& context = *blockContext;
  const uint32_t state = context.state;
  using Context = vst3::ProcessContext;
  time.quarterNotes = context.projectTimeMusic;
  time.tempo = context.tempo;
  time.barStartQuarterNotes = context.barPositionMusic;
  time.timeSigNumerator = context.timeSigNumerator;
  time.timeSigDenominator = context.timeSigDenominator;
  time.playing = (state & Context::kPlaying) != 0;
  time.positionValid = (state & Context::kProjectTimeMusicValid) != 0;
  time.tempoValid = (state & Context::kTempoValid) != 0;
  time.barStartValid = (state & Context::kBarPositionValid) != 0;
  time.timeSignatureValid = (state & Context::kTimeSigValid) != 0;
  // The transport's state is part of every process context.
  time.playingValid = true;
  return true;
}

// At the block's first sample: the tier tells of a linked change while it
// applies the change that caused it, without its frame.
void SorvoProcessor::parameterChangedByEffect(int32_t index, float value) {
  // Null outside a block and when the host takes no output changes; the report is then dropped.
  if (blockOutput == nullptr) return;
  int32_t slot = 0;
  // The index doubles as the host's parameter id, which is why reportAllValues can send the
  // program parameter this way too.
  vst3::IParamValueQueue* queue = blockOutput->addParameterData(static_cast<vst3::ParamID>(index), slot);
  if (queue != nullptr) queue->addPoint(0, value, slot);
}

// The parameter reflections reach the controller from the host; only the
// display messages go the direct way.
void SorvoProcessor::editorMessage(int32_t index, float value) {
  if (index < kNumParams) return;
  // Loaded once, so the null check and the call use the same pointer even if terminate clears it
  // in between.
  if (DisplayReceiver* receiver = display.load(std::memory_order_acquire))
    receiver->displayMessage(index, value);
}

}  // namespace drovanelle_vst3
