// An LV2 plug-in as the command-line host runs it: the bundle read with lilv,
// one instance with the host's features, its control inputs as the
// parameters, its presets as the programs, and the transport record and MIDI
// turned into a time:Position and MIDI events for each block. Behind the
// format-free EffectInstance, like VstEffect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/lv2/urids.h"
#include "hosts/effect/effect_instance.h"
#include "hosts/effect/host_setup.h"
#include "hosts/effect/stdout_diversion.h"
#include "hosts/lv2/lv2_bundle.h"
#include "hosts/lv2/lv2_instance.h"

class Lv2Effect : public EffectInstance {
 public:
  // Throws Lv2HostError when the bundle cannot be read, EffectHostError when
  // the plug-in gives no instance.
  Lv2Effect(const std::string& bundlePath, const std::string& uri, const HostSetup& setup);
  ~Lv2Effect() override;

  const std::string& path() const override { return bundle.folder(); }
  int inputCount() const override { return instance->audioInputCount(); }
  int outputCount() const override { return instance->audioOutputCount(); }
  int parameterCount() const override {
    return static_cast<int>(instance->controlInputs().size());
  }
  std::string parameterName(int index) const override;
  // The label of the scale point at the port's value, or the number.
  std::string parameterDisplay(int index) const override;
  // The value the host holds on the control port.
  float parameterValue(int index) const override;
  // Sets the port and runs the plug-in for no frames, so that each change is
  // taken in on its own and in order, as a VST 2.4 setParameter call is.
  void setParameterValue(int index, float value) override;
  // The port's scale point of exactly that label.
  std::optional<float> parameterValueOfText(int index, const std::string& text) override;
  // The port's scale points.
  std::vector<std::pair<float, std::string>> namedValues(int index) const override;
  // The presets, by name.
  int programCount() const override { return static_cast<int>(presets.size()); }
  std::string programName(int index) const override;
  // LV2 knows no current preset: -1.
  int currentProgram() const override { return -1; }
  // A preset's values onto the ports (-1: the ports as they are), taken in by
  // a run of no frames.
  void selectProgram(int index) override;
  void activate(double sampleRate, int blockSize) override;
  void deactivate() override;
  void startProcessing() override {}
  void stopProcessing() override {}
  void setTransport(const TransportRecord* record) override { transport = record; }
  void sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) override;
  void process(float** inputs, float** outputs, int frames) override;
  std::string processingProblem() const override { return {}; }
  PluginReport report() const override;
  // Drovanelle's bundle: counted from its messages to the editor, which the
  // tool asks for as its editor would; none for other plug-ins.
  std::optional<SweepTally> sweepTally() const override;
  std::unique_ptr<OffscreenEditor> openOffscreenEditor(double sampleRate, double scale) override;

 private:
  struct Preset {
    std::string uri;
    std::string name;
    // Control number and value.
    std::vector<std::pair<std::size_t, float>> values;
  };
  void readPresets();
  void takeInPorts();
  void countMessages();

  StdoutDiversion diversion;  // first, so that it covers the plug-in's whole life
  Lv2Bundle bundle;
  std::unique_ptr<Lv2Instance> instance;
  std::vector<Preset> presets;
  const TransportRecord* transport = nullptr;
  double sampleRate;
  // Drovanelle's messages, when the plug-in is Drovanelle.
  bool tallied = false;
  bool messagesAsked = false;
  SweepTally tally;
  std::unique_ptr<Urids> urids;
};

// The time:Position a host sends for the transport record: the beat within the
// bar and the tempo in beats of the time signature's unit, as LV2 counts them,
// from the quarter notes the record counts in.
Lv2TimePosition timePositionOf(const TransportRecord& transport);
