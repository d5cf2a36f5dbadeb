// A CLAP plug-in as the command-line host runs it, behind the format-free
// EffectInstance like VstEffect and Lv2Effect: the module's first plug-in
// (or the one whose ID is asked for), its parameters by index in the order
// the plug-in lists them (each index standing for that parameter's ID), the
// presets its preset discovery lists inside the plug-in as the programs, and
// per block the transport record as a transport event and the MIDI and
// parameter changes as input events.
//
// Values: EffectInstance's 0..1 stand for a parameter's range, min..max;
// a stepped parameter's value is rounded to its nearest step. Beats: CLAP's
// beat positions and tempo are taken as quarter notes, as the transport
// record counts them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/clap/abi/events.h"
#include "formats/clap/abi/params.h"
#include "hosts/clap/clap_event_list.h"
#include "hosts/clap/clap_instance.h"
#include "hosts/clap/clap_module.h"
#include "hosts/effect/effect_instance.h"
#include "hosts/effect/host_setup.h"
#include "hosts/effect/stdout_diversion.h"

// The transport event for a block starting where the record stands: the
// quarter notes as beats, the bar's number counted in bars of the current
// time signature.
clap::TransportEvent transportEventOf(const TransportRecord& record, double sampleRate);

class ClapEffect : public EffectInstance {
 public:
  // Throws EffectHostError when the module cannot be loaded or gives no
  // plug-in.
  ClapEffect(const std::string& path, const std::string& pluginId, const HostSetup& setup);
  ~ClapEffect() override;

  const std::string& path() const override { return modulePath; }
  int inputCount() const override { return inputs; }
  int outputCount() const override { return outputs; }
  int parameterCount() const override { return static_cast<int>(params.size()); }
  std::string parameterName(int index) const override;
  // The plug-in's text for the value.
  std::string parameterDisplay(int index) const override;
  float parameterValue(int index) const override;
  // Outside processing a flush delivers the change at once; while
  // processing it goes into the next block at frame 0.
  void setParameterValue(int index, float value) override;
  bool takesChangesAtOffsets() const override { return true; }
  void setParameterValueAt(int index, float value, int offset) override;
  // The plug-in's text to value, which leaves the parameter as it is.
  std::optional<float> parameterValueOfText(int index, const std::string& text) override;
  // A stepped enum's steps with the plug-in's texts for them.
  std::vector<std::pair<float, std::string>> namedValues(int index) const override;
  int programCount() const override { return static_cast<int>(presets.size()); }
  std::string programName(int index) const override;
  // CLAP knows no current preset: -1.
  int currentProgram() const override { return -1; }
  // Loads the preset through the plug-in's preset-load extension.
  void selectProgram(int index) override;
  void activate(double sampleRate, int blockSize) override;
  void deactivate() override;
  void startProcessing() override;
  void stopProcessing() override;
  void setTransport(const TransportRecord* record) override { transport = record; }
  void sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) override;
  void process(float** inputs, float** outputs, int frames) override;
  std::string processingProblem() const override;
  PluginReport report() const override;
  // Drovanelle: through its display tally extension; none for other plug-ins.
  std::optional<SweepTally> sweepTally() const override;
  std::unique_ptr<OffscreenEditor> openOffscreenEditor(double sampleRate, double scale) override;

  ClapInstance& clapInstance() { return *instance; }

 private:
  struct Preset {
    std::string name;
    uint32_t locationKind;
    std::string location;
    std::string loadKey;
  };
  void readPresets();
  double plainOf(int index, float value) const;
  float normalisedOf(int index, double plain) const;
  // The changes made through setParameterValue while not processing.
  void flushPending();

  StdoutDiversion diversion;  // first, so that it covers the plug-in's whole life
  std::string modulePath;
  std::unique_ptr<ClapModule> module;
  std::unique_ptr<ClapInstance> instance;
  ClapPluginDescription description;
  std::vector<clap::ParamInfo> params;
  std::vector<Preset> presets;
  int inputs = 0;
  int outputs = 0;
  double sampleRate;
  const TransportRecord* transport = nullptr;
  // The next block's input events: parameter changes first, then MIDI.
  ClapEventList pending{64 * 1024, 1024};
};
