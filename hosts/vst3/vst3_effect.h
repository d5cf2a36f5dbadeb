// A VST 3 plug-in as the command-line host runs it, behind the format-free
// EffectInstance like VstEffect and Lv2Effect: the module's first audio
// effect with its controller, the controller's visible parameters as the
// parameters, the first program list as the programs (chosen through the
// program-change parameter), the transport record turned into a process
// context for each block and MIDI into events or mapped parameter changes.
//
// A parameter or program set while processing runs reaches the processor in
// a call of no frames of its own, so that each change is taken in on its
// own and in order, as a VST 2.4 setParameter call is; before processing
// runs it waits for the first block, at offset 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/vst3/processor_link.h"
#include "hosts/effect/effect_instance.h"
#include "hosts/effect/host_setup.h"
#include "hosts/effect/stdout_diversion.h"
#include "hosts/vst3/vst3_instance.h"
#include "hosts/vst3/vst3_module.h"
#include "hosts/vst3/vst3_preset_file.h"

class Vst3Effect : public EffectInstance {
 public:
  // Throws EffectHostError when the module cannot be loaded or gives no
  // instance.
  Vst3Effect(const std::string& bundlePath, const HostSetup& setup);
  ~Vst3Effect() override;

  const std::string& path() const override { return module->path(); }
  int inputCount() const override { return instance->mainInputChannels(); }
  int outputCount() const override { return instance->mainOutputChannels(); }
  int parameterCount() const override { return static_cast<int>(parameters.size()); }
  std::string parameterName(int index) const override;
  // The controller's text for the value it holds.
  std::string parameterDisplay(int index) const override;
  // The normalised value the controller holds.
  float parameterValue(int index) const override;
  void setParameterValue(int index, float value) override;
  bool takesChangesAtOffsets() const override { return true; }
  void setParameterValueAt(int index, float value, int offset) override;
  // The controller's conversion of a text to a value.
  std::optional<float> parameterValueOfText(int index, const std::string& text) override;
  // The texts come from the controller, as VST 2.4's do from the effect.
  std::vector<std::pair<float, std::string>> namedValues(int) const override { return {}; }
  int programCount() const override { return static_cast<int>(programs.size()); }
  std::string programName(int index) const override;
  // From the program-change parameter; -1 without one.
  int currentProgram() const override;
  void selectProgram(int index) override;
  // Sets up and starts processing: VST 3 takes changes outside a block only
  // in a call of no frames, which needs processing started.
  void activate(double sampleRate, int blockSize) override;
  void deactivate() override;
  void startProcessing() override {}
  void stopProcessing() override {}
  void setTransport(const TransportRecord* record) override { transport = record; }
  void sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) override;
  void process(float** inputs, float** outputs, int frames) override;
  std::string processingProblem() const override;
  PluginReport report() const override;
  // Drovanelle's processor: counted from its display messages, which it
  // hands to the loader instead of its controller (no editor is open in the
  // commands); none for other plug-ins.
  std::optional<SweepTally> sweepTally() const override;
  std::unique_ptr<OffscreenEditor> openOffscreenEditor(double sampleRate, double scale) override;

  // The instance's state as a preset file holds it; throws Vst3PresetError
  // when the plug-in gives none.
  Vst3Preset preset() const;
  // Throws Vst3PresetError, changing nothing, for another class's preset,
  // one without a component state or one the plug-in refuses.
  void loadPreset(const Vst3Preset& preset);

  // The time record the transport record gives at the given rate.
  static vst3::ProcessContext processContextOf(const TransportRecord& transport, double sampleRate);

 private:
  // A change for the processor (and the controller), taken in as described
  // above.
  void sendChange(vst3::ParamID id, double normalized);

  // Counts on the audio thread; read between renders.
  class DisplayTally final : public drovanelle_vst3::DisplayReceiver {
   public:
    void displayMessage(int32_t index, float value) override;
    SweepTally counts;
  };

  StdoutDiversion diversion;  // first, so that it covers the plug-in's whole life
  std::unique_ptr<Vst3Module> module;
  std::unique_ptr<Vst3Instance> instance;
  std::vector<Vst3ParameterInfo> parameters;
  std::vector<std::string> programs;
  vst3::ParamID programChange = vst3::kNoParamId;
  const TransportRecord* transport = nullptr;
  vst3::ProcessContext context{};
  double sampleRate;
  vst3::tresult prepared = vst3::kResultOk;
  DisplayTally tally;
  // Drovanelle's processor link, or null.
  drovanelle_vst3::IProcessorLink* link = nullptr;
};
