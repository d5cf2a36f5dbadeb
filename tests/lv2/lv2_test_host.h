// A small LV2 host for tests: loads the built bundle with lilv, instantiates
// the plug-in with a URID map of its own, and runs it with audio, control
// values, MIDI and time:Position events, reading back the atom output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include "lv2/host_position.h"
#include "lv2/port_indices.h"

// The lilv world with the LV2 specifications and our bundle, nothing else.
class Lv2World {
 public:
  Lv2World();
  ~Lv2World();
  Lv2World(const Lv2World&) = delete;
  Lv2World& operator=(const Lv2World&) = delete;

  LilvWorld* world() const { return lilv; }
  // Null when the bundle does not describe the plug-in.
  const LilvPlugin* plugin() const;
  LilvNode* uri(const char* text) const { return lilv_new_uri(lilv, text); }

 private:
  LilvWorld* lilv;
};

class Lv2TestHost {
 public:
  struct Message {
    int32_t index;
    float value;
    bool operator==(const Message&) const = default;
  };

  // withUridMap false offers the plug-in no features at all.
  explicit Lv2TestHost(double sampleRate = 44100.0, bool withUridMap = true);
  ~Lv2TestHost();
  Lv2TestHost(const Lv2TestHost&) = delete;
  Lv2TestHost& operator=(const Lv2TestHost&) = delete;

  bool instantiated() const { return instance != nullptr; }
  LilvInstance* lilvInstance() const { return instance; }
  const Lv2World& lv2World() const { return lv2; }
  const LV2_Feature* const* features() const { return featureList; }

  LV2_URID map(const char* uri) const;
  const char* unmap(LV2_URID id) const;

  // The control ports start at the description's defaults.
  void setControl(uint32_t index, float value) { controlValues[index] = value; }
  float control(uint32_t index) const { return controlValues[index]; }
  float latency() const { return latencyValue; }

  // Unconnected atom ports are left null; connected ones carry an empty
  // sequence unless events are added.
  void connectAtomPorts(bool events, bool messages);
  // The atom output's capacity as the host announces it before each run.
  void setMessageCapacity(uint32_t bytes) { messageCapacity = bytes; }

  // Events for the next run, in frame order.
  void addMidi(int64_t frame, std::vector<uint8_t> bytes);
  // A time:Position object with what the update holds: bar as atom:Long,
  // barBeat as atom:Double, beatUnit as atom:Int and the rest as atom:Float,
  // the types hosts use.
  void addPosition(int64_t frame, const PositionUpdate& position);
  // An object of the given type without properties (the editor's requests).
  void addObject(int64_t frame, const char* type);

  void activate();
  // Runs one block in place: left and right hold the input and get the
  // output. The events added since the last run go with it.
  void run(float* left, float* right, uint32_t frames);
  // Whole signals in runs of blockSize frames.
  void runStereo(std::vector<float>& left, std::vector<float>& right, uint32_t blockSize);

  // The messages of the last run, in order.
  std::vector<Message> messages() const;
  // Each event of the last run's output as the atom a host hands its UI
  // (header and body), in 8-byte units.
  std::vector<std::vector<uint64_t>> messageAtoms() const;
  // Whether the last run left a well-formed sequence within the capacity.
  bool messageSequenceValid() const;

 private:
  static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri);
  static const char* unmapUri(LV2_URID_Unmap_Handle handle, LV2_URID id);
  void startEvents();

  Lv2World lv2;
  mutable std::unordered_map<std::string, LV2_URID> ids;
  mutable std::vector<std::string> uris;
  LV2_URID_Map mapFeature{this, mapUri};
  LV2_URID_Unmap unmapFeature{this, unmapUri};
  LV2_Feature mapEntry{LV2_URID__map, &mapFeature};
  LV2_Feature unmapEntry{LV2_URID__unmap, &unmapFeature};
  const LV2_Feature* mapFeatures[3] = {&mapEntry, &unmapEntry, nullptr};
  const LV2_Feature* noFeatures[1] = {nullptr};
  const LV2_Feature* const* featureList;
  LilvInstance* instance = nullptr;
  bool active = false;
  // Mapped up front, so that a run maps nothing (and allocates nothing).
  LV2_URID chunkType;
  LV2_URID sequenceType;
  LV2_URID objectType;
  LV2_URID messageType;
  LV2_URID messageIndexKey;
  LV2_URID messageValueKey;

  float controlValues[kNumParams] = {};
  float latencyValue = -1.0f;
  std::vector<float> inLeft, inRight, outLeft, outRight;
  // 8-byte units keep the atoms aligned.
  std::vector<uint64_t> eventBuffer;
  std::vector<uint64_t> messageBuffer;
  uint32_t messageCapacity;
  bool eventsConnected = true;
  bool messagesConnected = true;
  LV2_Atom_Forge forge{};
  LV2_Atom_Forge_Frame sequenceFrame{};
  bool eventsStarted = false;
};
