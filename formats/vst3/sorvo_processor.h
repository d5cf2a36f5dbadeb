// The processing component a VST 3 host creates: the plug-in tier (plugin/)
// behind IComponent and IAudioProcessor. It translates a block's parameter
// changes at their sample offsets into the tier's changes at frames (the
// tier splits the block there), note events and the hidden MIDI parameters
// into MIDI messages at their frames, the process context into the tier's
// host time, and the effect's own parameter changes into output parameter
// changes; its state is the tier's blob. Besides: the program-change and
// bypass parameters, which only this format has.
//
// Buses: a stereo main input and output, and one event input. Arrangements
// other than stereo are refused, so a host keeps both buses stereo.
//
// Threads: process on the audio thread; the set-up calls with processing
// stopped; getState and setState on the host's main thread, also while
// blocks run, as the tier allows.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "formats/vst3/abi/vst3_controller.h"
#include "formats/vst3/plugin_object.h"
#include "formats/vst3/processor_link.h"
#include "engine/relaxed.h"
#include "plugin/plugin_core.h"

namespace drovanelle_vst3 {

class SorvoProcessor final : public vst3::IComponent,
                             public vst3::IAudioProcessor,
                             public vst3::IConnectionPoint,
                             public vst3::IProcessContextRequirements,
                             public IProcessorLink,
                             private PluginOutput,
                             private HostTimeSource {
 public:
  SorvoProcessor();

  vst3::tresult queryInterface(const char* interfaceId, void** object) override;
  DROVANELLE_VST3_REFERENCES

  // IPluginBase
  vst3::tresult initialize(vst3::FUnknown* context) override;
  vst3::tresult terminate() override;
  // IComponent
  vst3::tresult getControllerClassId(char* classId) override;
  vst3::tresult setIoMode(int32_t mode) override;
  int32_t getBusCount(int32_t type, int32_t direction) override;
  vst3::tresult getBusInfo(int32_t type, int32_t direction, int32_t index,
                           vst3::BusInfo& bus) override;
  vst3::tresult getRoutingInfo(vst3::RoutingInfo& in, vst3::RoutingInfo& out) override;
  vst3::tresult activateBus(int32_t type, int32_t direction, int32_t index,
                            vst3::TBool state) override;
  vst3::tresult setActive(vst3::TBool state) override;
  vst3::tresult setState(vst3::IBStream* state) override;
  vst3::tresult getState(vst3::IBStream* state) override;
  // IAudioProcessor
  vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, int32_t inputCount,
                                   vst3::SpeakerArrangement* outputs,
                                   int32_t outputCount) override;
  vst3::tresult getBusArrangement(int32_t direction, int32_t index,
                                  vst3::SpeakerArrangement& arrangement) override;
  vst3::tresult canProcessSampleSize(int32_t symbolicSampleSize) override;
  uint32_t getLatencySamples() override { return 0; }
  vst3::tresult setupProcessing(vst3::ProcessSetup& setup) override;
  vst3::tresult setProcessing(vst3::TBool state) override;
  vst3::tresult process(vst3::ProcessData& data) override;
  uint32_t getTailSamples() override { return vst3::kNoTail; }
  // IConnectionPoint: connecting sends the controller the link message
  // (processor_link.h); the processor takes no message.
  vst3::tresult connect(vst3::IConnectionPoint* other) override;
  vst3::tresult disconnect(vst3::IConnectionPoint* other) override;
  vst3::tresult notify(vst3::IMessage* message) override;
  // IProcessContextRequirements
  uint32_t getProcessContextRequirements() override;
  // IProcessorLink
  void setDisplayReceiver(DisplayReceiver* receiver) override { display.store(receiver); }
  void checkTempo() override { core.checkTempo(); }
  void storeEditorScale(float scale) override { core.setEditorScale(scale); }
  bool restoreComponentState(std::span<const uint8_t> bytes) override;

 private:
  ~SorvoProcessor() = default;

  bool hostTime(PluginTime& time) override;
  void parameterChangedByEffect(int32_t index, float value) override;
  void editorMessage(int32_t index, float value) override;

  // The block's input changes and events, read into changes and midi in
  // frame order; the program and bypass changes acted on at once.
  void readChanges(vst3::IParameterChanges* changes, int32_t frames);
  void readEvents(vst3::IEventList* events, int32_t frames);
  void addMidi(int32_t frame, uint8_t status, uint8_t data1, uint8_t data2);
  void selectProgram(double normalized);
  void reportAllValues();
  // Engine output and the dry input crossfaded while the bypass moves; the
  // dry input alone once it has.
  void applyBypass(float** outputs, int32_t frames);

  void sendLink(vst3::IConnectionPoint* other);

  PluginReferences references;
  // The context initialize gave, which makes the link message.
  vst3::IHostApplication* host = nullptr;
  PluginCore core{*this};
  float sampleRate = 44100.0f;
  int32_t maxBlock = 0;

  std::array<ParameterChange, 1024> changes{};
  std::size_t changeCount = 0;
  std::array<TimedMidiMessage, 1024> midi{};
  std::size_t midiCount = 0;
  // The current block's, while it runs.
  const vst3::ProcessContext* blockContext = nullptr;
  vst3::IParameterChanges* blockOutput = nullptr;

  // Set by the host's changes on the audio thread and by a restored state
  // on the main thread. The mix (1: the input passes through) moves
  // towards it by one step a sample.
  Relaxed<bool> bypassed{false};
  float bypassMix = 0.0f;
  float bypassStep = 1.0f;
  // The dry input of a block while the bypass mix is not 0, which the
  // engine may overwrite when the host processes in place; sized at set-up.
  std::vector<float> dry[2];

  std::atomic<DisplayReceiver*> display{nullptr};
  static_assert(std::atomic<DisplayReceiver*>::is_always_lock_free);
};

}  // namespace drovanelle_vst3
