// A VST 2.4 effect as the command-line host runs it: the module loaded for
// the process's lifetime, one instance with the tool's host profile, and the
// dispatcher calls behind the format-free EffectInstance. The transport
// record becomes a VstTimeInfo whenever the effect asks for the time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hosts/effect/effect_instance.h"
#include "hosts/effect/host_setup.h"
#include "hosts/effect/stdout_diversion.h"
#include "hosts/vst2/vst_event_list.h"
#include "hosts/vst2/vst_instance.h"
#include "hosts/vst2/vst_module.h"

class VstEffect : public EffectInstance, private TimeAnswerSource {
 public:
  // Throws VstHostError when the file cannot be loaded or has no entry point,
  // EffectHostError when it gives no valid effect.
  VstEffect(const std::string& path, const HostSetup& setup);
  ~VstEffect() override;

  const std::string& path() const override { return module.path(); }
  int inputCount() const override { return instance.numInputs(); }
  int outputCount() const override { return instance.numOutputs(); }
  int parameterCount() const override { return instance.numParams(); }
  std::string parameterName(int index) const override;
  std::string parameterDisplay(int index) const override;
  float parameterValue(int index) const override;
  void setParameterValue(int index, float value) override;
  // effString2Parameter, which sets the parameter when the effect answers it.
  std::optional<float> parameterValueOfText(int index, const std::string& text) override;
  // VST 2.4 describes no values: its switches show their texts only in the
  // display.
  std::vector<std::pair<float, std::string>> namedValues(int) const override { return {}; }
  int programCount() const override { return instance.numPrograms(); }
  std::string programName(int index) const override;
  int currentProgram() const override;
  void selectProgram(int index) override;
  void activate(double sampleRate, int blockSize) override;
  void deactivate() override;
  void startProcessing() override;
  void stopProcessing() override;
  void setTransport(const TransportRecord* transport) override;
  void sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) override;
  void process(float** inputs, float** outputs, int frames) override;
  std::string processingProblem() const override;
  PluginReport report() const override;
  std::optional<SweepTally> sweepTally() const override;
  std::unique_ptr<OffscreenEditor> openOffscreenEditor(double sampleRate, double scale) override;

  const VstInstance& vst() const { return instance; }
  const char* entryName() const { return module.entryName(); }
  const AEffect& record() const { return *instance.effect(); }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) const;
  // A text the effect writes into a host buffer (names, labels, displays),
  // with the effect's answer. The buffer is far larger than any convention and
  // zero-filled, so a text the effect leaves unwritten reads as empty. Throws
  // EffectHostError when the effect fills the whole buffer.
  std::pair<std::string, VstIntPtr> readText(VstInt32 opcode, VstInt32 index = 0,
                                             VstIntPtr value = 0) const;

 private:
  const VstTimeInfo* timeAnswer() override;

  StdoutDiversion diversion;  // first, so that it covers the plug-in's whole life
  // Before the instance, so that they outlive it: the effect may ask for the
  // time until it is closed.
  const TransportRecord* transport = nullptr;
  double sampleRate;
  VstTimeInfo timeInfo{};
  VstModule module;
  VstInstance instance;
  std::vector<VstMidiEvent> midiEvents;
  VstEventList midiList;
};
