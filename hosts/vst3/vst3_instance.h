// One plug-in instance made from a module's class and driven only through
// the format's interfaces, as a host drives it: the component initialized
// with the host's context, its edit controller (the same object or a class
// of its own) initialized, given the component handler, connected to the
// component and handed the component's state. prepare() activates the main
// audio buses and the first event input, asks for stereo, sets up 32-bit
// processing and starts it; process() hands one block with the parameter
// changes and events queued for it and the host time chosen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/vst3/abi/vst3_controller.h"
#include "hosts/vst3/component_handler.h"
#include "hosts/vst3/event_list.h"
#include "hosts/vst3/parameter_changes.h"
#include "hosts/vst3/vst3_module.h"

struct Vst3ParameterInfo {
  vst3::ParamID id = 0;
  std::string title;
  std::string shortTitle;
  std::string units;
  int32_t stepCount = 0;
  double defaultNormalized = 0.0;
  int32_t unitId = 0;
  int32_t flags = 0;
};

struct Vst3ProgramList {
  vst3::ProgramListID id = vst3::kNoProgramListId;
  std::string name;
  std::vector<std::string> programNames;
};

class Vst3Instance {
 public:
  // Creates and initializes the class (the module's first audio effect when
  // none is given); created() tells whether that worked. The module must
  // outlive the instance.
  explicit Vst3Instance(Vst3Module& module, const Vst3ClassInfo* effectClass = nullptr);
  // Stops processing, deactivates, disconnects and terminates what was made.
  ~Vst3Instance();
  Vst3Instance(const Vst3Instance&) = delete;
  Vst3Instance& operator=(const Vst3Instance&) = delete;

  bool created() const { return component != nullptr; }
  // The class the component was made from.
  const vst3::Uid& classId() const { return componentClass; }
  const std::string& creationProblem() const { return problem; }
  // Everything below needs a created instance.
  vst3::IComponent* componentPart() const { return component; }
  vst3::IAudioProcessor* processor() const { return audioProcessor; }
  // Null when the class has no controller.
  vst3::IEditController* controller() const { return editController; }
  // Whether the component is its own controller.
  bool singleObject() const { return controllerIsComponent; }
  // Whether the two were connected through their connection points.
  bool connected() const { return connectionMade; }

  // Channels of the first audio bus in each direction (0 without one).
  int32_t mainInputChannels() const;
  int32_t mainOutputChannels() const;
  int32_t eventInputBuses() const;

  // The set-up described above, ending in setActive(1); the first refusal's
  // code, or kResultOk. The component refusing the stereo arrangement is no
  // failure: the buses keep their own.
  vst3::tresult activate(double sampleRate, int32_t maxBlock,
                         int32_t processMode = vst3::kRealtime);
  // setProcessing(1); plug-ins that need no start signal may not implement it.
  vst3::tresult startProcessing();
  void stopProcessing();
  void deactivate();
  // activate, then startProcessing: as hosts start playing.
  vst3::tresult prepare(double sampleRate, int32_t maxBlock,
                        int32_t processMode = vst3::kRealtime);
  // stopProcessing, then deactivate.
  void suspend();
  bool prepared() const { return active; }

  // Audio thread: a MIDI channel message for the next block, as hosts turn
  // one into the format's terms: notes and polyphonic pressure become
  // events, controllers, channel pressure and pitch bend become changes of
  // the parameter the controller maps them to (read when activating).
  // False when the message has no such form or there is no room.
  bool addMidi(int32_t sampleOffset, uint8_t status, uint8_t data1, uint8_t data2);

  // Audio thread. The queued input changes and events go with this block
  // and are cleared after it; the output changes hold what the plug-in
  // reported in it. Null channel arrays give the plug-in no audio buses
  // (a call with zero frames only delivers the changes).
  vst3::tresult process(float** inputs, float** outputs, int32_t frames);
  ParameterChanges& inputChanges() { return changesIn; }
  EventList& inputEvents() { return eventsIn; }
  const ParameterChanges& outputChanges() const { return changesOut; }
  // The time each block carries from now on; null gives none. The record
  // must stay valid while blocks are processed.
  void setProcessContext(const vst3::ProcessContext* context) { hostTime = context; }

  // The controller's side, GUI thread.
  int32_t parameterCount() const;
  std::optional<Vst3ParameterInfo> parameterInfo(int32_t index) const;
  double parameter(vst3::ParamID id) const;
  // The controller's value only: the processor hears of a change through
  // inputChanges(), so a host that changes a parameter sends both.
  vst3::tresult setParameter(vst3::ParamID id, double normalized) const;
  std::string parameterText(vst3::ParamID id, double normalized) const;
  std::optional<double> parameterFromText(vst3::ParamID id, const std::string& text) const;
  std::vector<Vst3ProgramList> programLists() const;

  // State as bytes. Setting the component's also hands it to the controller.
  std::optional<std::vector<uint8_t>> componentState() const;
  vst3::tresult setComponentState(const std::vector<uint8_t>& bytes) const;
  std::optional<std::vector<uint8_t>> controllerState() const;
  vst3::tresult setControllerState(const std::vector<uint8_t>& bytes) const;

  ComponentHandler& handler() { return componentHandler; }

 private:
  bool create(Vst3Module& module, const Vst3ClassInfo& effectClass);
  bool createController(Vst3Module& module);
  void connect();
  void syncControllerToComponent() const;
  int32_t busChannels(int32_t direction) const;
  void teardown();
  void readMidiMapping();

  std::string problem;
  vst3::Uid componentClass{};
  ComponentHandler componentHandler;
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* audioProcessor = nullptr;
  bool componentInitialized = false;
  vst3::IEditController* editController = nullptr;
  bool controllerInitialized = false;
  bool controllerIsComponent = false;
  vst3::IConnectionPoint* componentPoint = nullptr;
  vst3::IConnectionPoint* controllerPoint = nullptr;
  bool connectionMade = false;
  bool active = false;
  bool processing = false;
  int32_t processMode = vst3::kRealtime;
  // Bus counts and the main buses' channels, read when preparing.
  int32_t audioInputBuses = 0;
  int32_t audioOutputBuses = 0;
  int32_t eventBuses = 0;
  int32_t inputChannels = 0;
  int32_t outputChannels = 0;

  ParameterChanges changesIn;
  ParameterChanges changesOut;
  EventList eventsIn;
  EventList eventsOut;
  const vst3::ProcessContext* hostTime = nullptr;
  // The parameter of each channel's controllers 0..127, channel pressure
  // and pitch bend, or kNoParamId (all of them until activated).
  static constexpr int kMappedControllers = vst3::kPitchBend + 1;
  vst3::ParamID midiMapping[16][kMappedControllers];
};
