// One instance of an LV2 plug-in as a host runs it: instantiated through lilv
// with the host's features (URID map and unmap, block-length options), its
// control inputs held by the host at their defaults, atom inputs the host
// fills with MIDI, time:Position and other objects for each run, and an atom
// output the host reads after it. Where a plug-in has several atom inputs,
// each kind of event goes where the plug-in's description says it is taken
// (atom:supports, and lv2:control for other objects), as hosts route them. Threads: the caller's; run is the audio
// thread's and allocates nothing once the events of a run are added.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>

#include "hosts/lv2/lv2_bundle.h"
#include "hosts/lv2/urid_map.h"

struct Lv2ControlPort {
  uint32_t index = 0;
  std::string symbol;
  std::string name;
  float defaultValue = 0.0f;
  float minimum = 0.0f;
  float maximum = 1.0f;
  // Value and label of each scale point, in value order.
  std::vector<std::pair<float, std::string>> scalePoints;
};

// What one time:Position object carries; absent fields are left out.
struct Lv2TimePosition {
  std::optional<int64_t> bar;
  std::optional<double> barBeat;
  std::optional<float> beatsPerBar;
  std::optional<int32_t> beatUnit;
  std::optional<float> beatsPerMinute;
  std::optional<float> speed;
};

class Lv2Instance {
 public:
  // offerFeatures false instantiates with no features at all (a careless
  // host). created() tells whether the plug-in gave an instance. Throws
  // Lv2HostError for a port of a kind the host cannot connect.
  Lv2Instance(const Lv2Bundle& bundle, double sampleRate, int maxBlockLength = 4096,
              bool offerFeatures = true);
  ~Lv2Instance();
  Lv2Instance(const Lv2Instance&) = delete;
  Lv2Instance& operator=(const Lv2Instance&) = delete;

  bool created() const { return instance != nullptr; }
  LilvInstance* lilvInstance() const { return instance; }
  const LilvPlugin* plugin() const { return bundle.plugin(); }
  UridMap& urids() { return uridMap; }
  const LV2_Feature* const* features() const { return featureList; }

  const std::vector<Lv2ControlPort>& controlInputs() const { return controls; }
  int audioInputCount() const { return static_cast<int>(audioInputs.size()); }
  int audioOutputCount() const { return static_cast<int>(audioOutputs.size()); }
  bool hasEventInput() const { return !atomInputs.empty(); }
  bool hasMessageOutput() const { return messagePort.has_value(); }
  // The latency the plug-in reported at its last run, 0 without a latency port.
  float latency() const;

  // By position among controlInputs().
  void setControl(std::size_t control, float value) { controlValues[control] = value; }
  float control(std::size_t control) const { return controlValues[control]; }

  // Unconnected atom ports are left null; connected ones carry an empty
  // sequence unless events are added.
  void connectAtomPorts(bool events, bool messages);
  // The atom output's capacity as announced before each run.
  void setMessageCapacity(uint32_t bytes) { messageCapacity = bytes; }

  // Events for the next run, in frame order (each kind among its own).
  void addMidi(int64_t frame, const uint8_t* bytes, uint32_t size);
  void addPosition(int64_t frame, const Lv2TimePosition& position);
  // An object of the given type without properties.
  void addObject(int64_t frame, LV2_URID type);

  void activate();
  void deactivate();
  // audioInputCount() inputs and audioOutputCount() outputs of frames samples
  // (null arrays leave the audio ports unconnected, for a run of no frames).
  // The events added since the last run go with it.
  void run(float* const* inputs, float* const* outputs, uint32_t frames);

  // Each event of the last run's output as an atom (header and body), in
  // 8-byte units, with its frame.
  struct OutputEvent {
    int64_t frame;
    std::vector<uint64_t> atom;
  };
  std::vector<OutputEvent> outputEvents() const;
  // Whether the last run left a well-formed sequence within the capacity.
  bool outputSequenceValid() const;

 private:
  struct AtomInput {
    uint32_t index = 0;
    // 8-byte units keep the atoms aligned.
    std::vector<uint64_t> buffer;
    LV2_Atom_Forge forge{};
    LV2_Atom_Forge_Frame sequenceFrame{};
    bool started = false;
  };
  // The input that takes events of a kind: the first that says it supports
  // them, else the first input.
  struct AtomRoutes {
    std::size_t midi = 0;
    std::size_t position = 0;
    std::size_t objects = 0;
  };
  AtomInput& startEvents(std::size_t input);

  const Lv2Bundle& bundle;
  UridMap uridMap;
  int32_t blockLength;
  float rate;
  LV2_Options_Option options[4]{};
  LV2_Feature optionsEntry{};
  LV2_Feature boundedEntry{};
  std::vector<const LV2_Feature*> featureStorage;
  const LV2_Feature* const* featureList = nullptr;
  LilvInstance* instance = nullptr;
  bool active = false;

  std::vector<Lv2ControlPort> controls;
  std::vector<float> controlValues;
  std::vector<uint32_t> controlOutputs;
  std::vector<float> controlOutputValues;
  std::optional<uint32_t> latencyPort;
  std::vector<uint32_t> audioInputs;
  std::vector<uint32_t> audioOutputs;
  std::vector<AtomInput> atomInputs;
  AtomRoutes routes;
  std::optional<uint32_t> messagePort;

  // Mapped up front, so that a run maps nothing.
  LV2_URID chunkType;
  LV2_URID sequenceType;
  LV2_URID midiEventType;
  LV2_URID positionType;
  LV2_URID barKey, barBeatKey, beatsPerBarKey, beatUnitKey, beatsPerMinuteKey, speedKey;

  std::vector<uint64_t> messageBuffer;
  uint32_t messageCapacity;
  bool eventsConnected = true;
  bool messagesConnected = true;
};
