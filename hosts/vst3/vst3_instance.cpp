/*
 * Makes a component and its controller from a module's factory, prepares them for 32-bit blocks
 * and takes them down in reverse order. create() leaves a pointer or flag for what it has achieved
 * and teardown() undoes what those show, so it serves both a creation that stops halfway and the
 * destructor. addMidi() and the callers of inputChanges() and inputEvents() fill queues that the
 * next process() hands over and empties. activate() has to come before blocks, because it reads
 * the bus counts, channel counts and MIDI mapping they rely on.
 */
#include "hosts/vst3/vst3_instance.h"

#include <algorithm>
#include <iterator>

#include "hosts/vst3/memory_stream.h"
#include "hosts/vst3/utf16_text.h"

namespace {

// The cast names the interface whose FUnknown base is handed over, which would be ambiguous if the
// host class derived from several.
vst3::FUnknown* asContext(Vst3Module& module) {
  return static_cast<vst3::IHostApplication*>(&module.hostContext());
}

// Whatever a failed call wrote is dropped, so a partial state does not reach the caller. An empty
// state with kResultOk is still a value, unlike nullopt.
std::optional<std::vector<uint8_t>> bytesOf(vst3::tresult result, const MemoryStream& stream) {
  if (result != vst3::kResultOk) return std::nullopt;
  return stream.bytes();
}

}  // namespace

Vst3Instance::Vst3Instance(Vst3Module& module, const Vst3ClassInfo* effectClass) {
  // With every controller unmapped from the start, addMidi() before the first activate() returns
  // false for controllers instead of reading unset ids.
  for (auto& channel : midiMapping) std::fill(std::begin(channel), std::end(channel), vst3::kNoParamId);
  if (effectClass == nullptr) effectClass = module.firstAudioEffect();
  if (effectClass == nullptr) {
    problem = module.path() + ": the factory offers no audio effect class";
    return;
  }
  // A failed create() has set problem and may leave parts behind; teardown() nulls component,
  // which is what created() tests.
  if (!create(module, *effectClass)) teardown();
}

Vst3Instance::~Vst3Instance() { teardown(); }

bool Vst3Instance::create(Vst3Module& module, const Vst3ClassInfo& effectClass) {
  const std::string named = module.path() + ": class \"" + effectClass.name + "\"";
  componentClass = effectClass.cid;
  void* object = nullptr;
  if (module.factory()->createInstance(effectClass.cid.data(), vst3::IComponent::iid.data(),
                                       &object) != vst3::kResultOk ||
      object == nullptr) {
    problem = named + " gives no component";
    return false;
  }
  component = static_cast<vst3::IComponent*>(object);
  // On a refusal componentInitialized stays false, so teardown() releases the object without
  // calling terminate() on it.
  if (component->initialize(asContext(module)) != vst3::kResultOk) {
    problem = named + " refuses to initialize";
    return false;
  }
  componentInitialized = true;
  // The query takes a reference of its own, which teardown() releases apart from the one
  // createInstance gave.
  audioProcessor = queryAs<vst3::IAudioProcessor>(component);
  if (audioProcessor == nullptr) {
    problem = named + " is no audio processor";
    return false;
  }
  if (!createController(module)) {
    problem = named + ": its controller cannot be made";
    return false;
  }
  if (editController != nullptr) {
    // The handler goes in first, so that edits the controller reports while it is connected or
    // handed the state already have a receiver.
    editController->setComponentHandler(&componentHandler);
    connect();
    syncControllerToComponent();
  }
  return true;
}

// Also true when the class names no controller: editController then stays null and the instance
// works without one. False means that a named controller could not be made or refused to
// initialize.
bool Vst3Instance::createController(Vst3Module& module) {
  editController = queryAs<vst3::IEditController>(component);
  if (editController != nullptr) {
    // controllerInitialized stays false for a shared object, so teardown() terminates it once,
    // through component, yet still releases the extra reference this query took.
    controllerIsComponent = true;
    return true;
  }
  vst3::Uid controllerClass{};
  if (component->getControllerClassId(controllerClass.bytes) != vst3::kResultOk) return true;
  void* object = nullptr;
  if (module.factory()->createInstance(controllerClass.data(), vst3::IEditController::iid.data(),
                                       &object) != vst3::kResultOk ||
      object == nullptr) {
    return false;
  }
  editController = static_cast<vst3::IEditController*>(object);
  // After a refusal the pointer stays set, so that teardown() can release the controller without
  // terminating it.
  controllerInitialized = editController->initialize(asContext(module)) == vst3::kResultOk;
  return controllerInitialized;
}

void Vst3Instance::connect() {
  if (controllerIsComponent) return;
  componentPoint = queryAs<vst3::IConnectionPoint>(component);
  controllerPoint = queryAs<vst3::IConnectionPoint>(editController);
  // If just one side has a connection point, nothing is connected, but that pointer is kept for
  // teardown() to release.
  if (componentPoint == nullptr || controllerPoint == nullptr) return;
  componentPoint->connect(controllerPoint);
  controllerPoint->connect(componentPoint);
  connectionMade = true;
}

void Vst3Instance::syncControllerToComponent() const {
  if (controllerIsComponent) return;
  MemoryStream state;
  // A component that gives no state does not fail the creation; the controller keeps the values it
  // started with.
  if (component->getState(&state) != vst3::kResultOk) return;
  // Writing left the position at the end of the state, so without this the controller would find
  // nothing to read.
  state.rewind();
  editController->setComponentState(&state);
}

// The order matters: processing stops before the component is deactivated, and the two parts are
// disconnected before either terminates, so that neither can message a partner already gone.
// Clearing the pointers and run flags makes a second call do nothing, as when the destructor
// follows a failed creation.
void Vst3Instance::teardown() {
  if (processing) audioProcessor->setProcessing(0);
  processing = false;
  if (active) component->setActive(0);
  active = false;
  if (connectionMade) {
    componentPoint->disconnect(controllerPoint);
    controllerPoint->disconnect(componentPoint);
    connectionMade = false;
  }
  for (vst3::IConnectionPoint** point : {&componentPoint, &controllerPoint}) {
    if (*point != nullptr) (*point)->release();
    *point = nullptr;
  }
  if (editController != nullptr) {
    if (controllerInitialized) editController->terminate();
    editController->release();
    editController = nullptr;
  }
  if (audioProcessor != nullptr) audioProcessor->release();
  audioProcessor = nullptr;
  if (component != nullptr) {
    if (componentInitialized) component->terminate();
    component->release();
    component = nullptr;
  }
}

int32_t Vst3Instance::busChannels(int32_t direction) const {
  vst3::BusInfo info{};
  if (component->getBusCount(vst3::kAudio, direction) < 1 ||
      component->getBusInfo(vst3::kAudio, direction, 0, info) != vst3::kResultOk) {
    return 0;
  }
  return info.channelCount;
}

int32_t Vst3Instance::mainInputChannels() const { return busChannels(vst3::kInput); }
int32_t Vst3Instance::mainOutputChannels() const { return busChannels(vst3::kOutput); }
int32_t Vst3Instance::eventInputBuses() const {
  return component->getBusCount(vst3::kEvent, vst3::kInput);
}

// Arrangements and set-up have to be settled while the component is inactive, so setActive(1)
// comes last. A refusal on the way returns before active is set.
vst3::tresult Vst3Instance::activate(double sampleRate, int32_t maxBlock, int32_t mode) {
  audioInputBuses = component->getBusCount(vst3::kAudio, vst3::kInput);
  audioOutputBuses = component->getBusCount(vst3::kAudio, vst3::kOutput);
  eventBuses = eventInputBuses();
  if (audioInputBuses > 0) component->activateBus(vst3::kAudio, vst3::kInput, 0, 1);
  if (audioOutputBuses > 0) component->activateBus(vst3::kAudio, vst3::kOutput, 0, 1);
  if (eventBuses > 0) component->activateBus(vst3::kEvent, vst3::kInput, 0, 1);

  // Stereo for the main buses, the others as they are.
  auto arrangements = [this](int32_t direction, int32_t count) {
    // A count below zero is taken as none. With three buses the list has three entries: entry 0
    // asks for stereo, while 1 and 2 repeat what the plug-in reports, so that the request leaves
    // them unchanged.
    std::vector<vst3::SpeakerArrangement> list(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int32_t bus = 1; bus < count; ++bus) {
      audioProcessor->getBusArrangement(direction, bus, list[static_cast<std::size_t>(bus)]);
    }
    if (!list.empty()) list[0] = vst3::kArrangementStereo;
    return list;
  };
  std::vector<vst3::SpeakerArrangement> ins = arrangements(vst3::kInput, audioInputBuses);
  std::vector<vst3::SpeakerArrangement> outs = arrangements(vst3::kOutput, audioOutputBuses);
  audioProcessor->setBusArrangements(ins.data(), audioInputBuses, outs.data(), audioOutputBuses);
  // Read back after the request instead of assuming 2, since the plug-in may have kept its own
  // arrangement: a main bus that stays mono gives 1 here, and process() passes that count on.
  inputChannels = mainInputChannels();
  outputChannels = mainOutputChannels();

  if (const vst3::tresult result = audioProcessor->canProcessSampleSize(vst3::kSample32);
      result != vst3::kResultOk) {
    return result;
  }
  processMode = mode;
  vst3::ProcessSetup setup{mode, vst3::kSample32, maxBlock, sampleRate};
  if (const vst3::tresult result = audioProcessor->setupProcessing(setup);
      result != vst3::kResultOk) {
    return result;
  }
  // Cached here so that addMidi() on the audio thread needs only a table look-up and no call into
  // the controller.
  readMidiMapping();
  if (const vst3::tresult result = component->setActive(1); result != vst3::kResultOk) {
    return result;
  }
  active = true;
  return vst3::kResultOk;
}

// kNotImplemented counts as started, so processing is set and stopProcessing() later sends
// setProcessing(0) to such a plug-in as well.
vst3::tresult Vst3Instance::startProcessing() {
  const vst3::tresult started = audioProcessor->setProcessing(1);
  if (started != vst3::kResultOk && started != vst3::kNotImplemented) return started;
  processing = true;
  return vst3::kResultOk;
}

void Vst3Instance::stopProcessing() {
  if (processing) audioProcessor->setProcessing(0);
  processing = false;
}

void Vst3Instance::deactivate() {
  if (active) component->setActive(0);
  active = false;
}

// If only startProcessing() refuses, the component stays active until suspend(), deactivate() or
// teardown() ends that.
vst3::tresult Vst3Instance::prepare(double sampleRate, int32_t maxBlock, int32_t mode) {
  const vst3::tresult result = activate(sampleRate, maxBlock, mode);
  return result != vst3::kResultOk ? result : startProcessing();
}

void Vst3Instance::suspend() {
  stopProcessing();
  deactivate();
}

// Asks about event bus 0 for each of the 16 channels. The whole table is rewritten, so a
// controller that has lost its assignment since the last activation does not keep a stale id.
void Vst3Instance::readMidiMapping() {
  vst3::IMidiMapping* mapping = queryAs<vst3::IMidiMapping>(editController);
  for (int16_t channel = 0; channel < 16; ++channel) {
    for (int controller = 0; controller < kMappedControllers; ++controller) {
      vst3::ParamID id = vst3::kNoParamId;
      if (mapping == nullptr ||
          mapping->getMidiControllerAssignment(0, channel, static_cast<vst3::CtrlNumber>(controller),
                                               id) != vst3::kResultOk) {
        // A refusing call may still have written to id, so it is reset.
        id = vst3::kNoParamId;
      }
      midiMapping[channel][controller] = id;
    }
  }
  if (mapping != nullptr) mapping->release();
}

// The low four bits of status are the channel, counted from 0. For example, 0xB3 with data 7 and
// 127 looks up midiMapping[3][7] and queues the value 1.0 for that parameter. The seven-bit masks
// also keep the controller number inside the table.
bool Vst3Instance::addMidi(int32_t sampleOffset, uint8_t status, uint8_t data1, uint8_t data2) {
  const auto channel = static_cast<int16_t>(status & 0x0F);
  const auto key = static_cast<int16_t>(data1 & 0x7F);
  const float velocity = static_cast<float>(data2 & 0x7F) / 127.0f;
  int controller = -1;
  double normalized = 0.0;
  switch (status & 0xF0) {
    case 0x90:
      // A note-on without velocity is a note-off.
      if ((data2 & 0x7F) != 0) return eventsIn.add(EventList::noteOn(sampleOffset, channel, key, velocity));
      [[fallthrough]];
    case 0x80:
      return eventsIn.add(EventList::noteOff(sampleOffset, channel, key, velocity));
    case 0xA0: {
      vst3::Event event{};
      event.sampleOffset = sampleOffset;
      event.type = vst3::Event::kPolyPressureEvent;
      // The -1 says that no note id is known, so the pressure belongs to a note by its channel and
      // key.
      event.polyPressure = {channel, key, velocity, -1};
      return eventsIn.add(event);
    }
    case 0xB0:
      controller = data1 & 0x7F;
      normalized = (data2 & 0x7F) / 127.0;
      break;
    case 0xD0:
      // Channel pressure has no controller number in MIDI; the format numbers it, like pitch bend,
      // beyond the 128 real controllers. Its value is in the first data byte, not the second.
      controller = vst3::kAfterTouch;
      normalized = (data1 & 0x7F) / 127.0;
      break;
    case 0xE0:
      controller = vst3::kPitchBend;
      // The first data byte holds the low seven bits. The centre, 0 and 64, gives 64 << 7 = 8192
      // and so about 0.50003; the top, 127 and 127, gives 16383 and exactly 1.0.
      normalized = static_cast<double>(((data2 & 0x7F) << 7) | (data1 & 0x7F)) / 16383.0;
      break;
    default:
      // Program changes (0xC0) and system messages (0xF0) end here.
      return false;
  }
  const vst3::ParamID id = midiMapping[channel][controller];
  return id != vst3::kNoParamId && changesIn.add(id, sampleOffset, normalized);
}

// The bus records live on this call's stack, so the plug-in may use them only until it returns.
// Non-null arrays must hold as many channel pointers as activate() read for their main bus.
vst3::tresult Vst3Instance::process(float** inputs, float** outputs, int32_t frames) {
  vst3::AudioBusBuffers inputBus{};
  inputBus.numChannels = inputChannels;
  inputBus.channelBuffers32 = inputs;
  vst3::AudioBusBuffers outputBus{};
  outputBus.numChannels = outputChannels;
  outputBus.channelBuffers32 = outputs;

  // Outputs are cleared before the call and inputs after it, so the caller can read this block's
  // output changes until the next one and can queue input at any point between blocks.
  changesOut.clear();
  eventsOut.clear();
  vst3::ProcessData data{};
  data.processMode = processMode;
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = frames;
  // At most the main bus is handed over, the only one activate() switched on in each direction.
  data.numInputs = inputs != nullptr && audioInputBuses > 0 ? 1 : 0;
  data.numOutputs = outputs != nullptr && audioOutputBuses > 0 ? 1 : 0;
  data.inputs = data.numInputs > 0 ? &inputBus : nullptr;
  data.outputs = data.numOutputs > 0 ? &outputBus : nullptr;
  data.inputParameterChanges = &changesIn;
  data.outputParameterChanges = &changesOut;
  data.inputEvents = eventBuses > 0 ? &eventsIn : nullptr;
  data.outputEvents = &eventsOut;
  // The format's record is not const; plug-ins only read it.
  data.processContext = const_cast<vst3::ProcessContext*>(hostTime);
  const vst3::tresult result = audioProcessor->process(data);
  // Cleared whatever the result, so that a refused block's changes are not sent again with the
  // next one, where their offsets would be wrong.
  changesIn.clear();
  eventsIn.clear();
  return result;
}

int32_t Vst3Instance::parameterCount() const {
  return editController != nullptr ? editController->getParameterCount() : 0;
}

std::optional<Vst3ParameterInfo> Vst3Instance::parameterInfo(int32_t index) const {
  vst3::ParameterInfo raw{};
  if (editController == nullptr ||
      editController->getParameterInfo(index, raw) != vst3::kResultOk) {
    return std::nullopt;
  }
  // 128 is the capacity of the format's text fields in UTF-16 units.
  return Vst3ParameterInfo{raw.id,
                           utf8FromUtf16(raw.title, 128),
                           utf8FromUtf16(raw.shortTitle, 128),
                           utf8FromUtf16(raw.units, 128),
                           raw.stepCount,
                           raw.defaultNormalizedValue,
                           raw.unitId,
                           raw.flags};
}

double Vst3Instance::parameter(vst3::ParamID id) const {
  return editController != nullptr ? editController->getParamNormalized(id) : 0.0;
}

vst3::tresult Vst3Instance::setParameter(vst3::ParamID id, double normalized) const {
  if (editController == nullptr) return vst3::kNotImplemented;
  return editController->setParamNormalized(id, normalized);
}

std::string Vst3Instance::parameterText(vst3::ParamID id, double normalized) const {
  vst3::String128 text{};
  if (editController == nullptr ||
      editController->getParamStringByValue(id, normalized, text) != vst3::kResultOk) {
    return {};
  }
  return utf8FromUtf16(text, 128);
}

std::optional<double> Vst3Instance::parameterFromText(vst3::ParamID id,
                                                      const std::string& text) const {
  vst3::String128 wide{};
  utf16FromUtf8(text, wide, 128);
  double normalized = 0.0;
  // nullopt lets the caller tell a text the plug-in cannot read from one that means 0.0.
  if (editController == nullptr ||
      editController->getParamValueByString(id, wide, normalized) != vst3::kResultOk) {
    return std::nullopt;
  }
  return normalized;
}

std::vector<Vst3ProgramList> Vst3Instance::programLists() const {
  std::vector<Vst3ProgramList> lists;
  vst3::IUnitInfo* units = queryAs<vst3::IUnitInfo>(editController);
  if (units == nullptr) return lists;
  const int32_t count = units->getProgramListCount();
  for (int32_t index = 0; index < count; ++index) {
    vst3::ProgramListInfo info{};
    // A refused list is skipped, so a position in the result may differ from the plug-in's own
    // index; the id identifies the list.
    if (units->getProgramListInfo(index, info) != vst3::kResultOk) continue;
    Vst3ProgramList list{info.id, utf8FromUtf16(info.name, 128), {}};
    for (int32_t program = 0; program < info.programCount; ++program) {
      vst3::String128 name{};
      // name starts out empty, so a program whose name is refused still takes its place and
      // programNames[n] stays program n.
      units->getProgramName(info.id, program, name);
      list.programNames.push_back(utf8FromUtf16(name, 128));
    }
    lists.push_back(std::move(list));
  }
  units->release();
  return lists;
}

std::optional<std::vector<uint8_t>> Vst3Instance::componentState() const {
  MemoryStream stream;
  return bytesOf(component->getState(&stream), stream);
}

vst3::tresult Vst3Instance::setComponentState(const std::vector<uint8_t>& bytes) const {
  MemoryStream stream(bytes);
  const vst3::tresult result = component->setState(&stream);
  // The controller hears of the state only once the component has accepted it, so a refusal leaves
  // the controller unchanged. A single object already has it.
  if (result == vst3::kResultOk && editController != nullptr && !controllerIsComponent) {
    // A second stream is needed because the component's reading has moved the position of the
    // first.
    MemoryStream mirrored(bytes);
    editController->setComponentState(&mirrored);
  }
  return result;
}

std::optional<std::vector<uint8_t>> Vst3Instance::controllerState() const {
  if (editController == nullptr) return std::nullopt;
  MemoryStream stream;
  return bytesOf(editController->getState(&stream), stream);
}

// Restores what controllerState() gave, unlike setComponentState(), which passes the controller a
// copy of the component's state.
vst3::tresult Vst3Instance::setControllerState(const std::vector<uint8_t>& bytes) const {
  if (editController == nullptr) return vst3::kNotImplemented;
  MemoryStream stream(bytes);
  return editController->setState(&stream);
}
