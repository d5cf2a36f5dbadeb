// The built bundle run as a host runs it, for the tests: one instance of the
// LV2 host-support library's, with stereo buffers processed in place and the
// plug-in's messages to its editor read back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/lv2/urids.h"
#include "hosts/lv2/lv2_bundle.h"
#include "hosts/lv2/lv2_instance.h"

class Lv2TestHost {
 public:
  struct Message {
    int32_t index;
    float value;
    bool operator==(const Message&) const = default;
  };

  // withFeatures false offers the plug-in no features at all.
  explicit Lv2TestHost(double sampleRate = 44100.0, bool withFeatures = true);

  bool instantiated() const { return instance->created(); }
  LilvInstance* lilvInstance() const { return instance->lilvInstance(); }
  const Lv2Bundle& bundle() const { return lv2; }
  const LV2_Feature* const* features() const { return instance->features(); }
  LV2_URID map(const char* uri) { return instance->urids().map(uri); }
  const char* unmap(LV2_URID id) { return instance->urids().unmap(id); }

  // The control ports (0..29) start at the description's defaults.
  void setControl(uint32_t index, float value) { instance->setControl(index, value); }
  float control(uint32_t index) const { return instance->control(index); }
  float latency() const { return instance->latency(); }
  void connectAtomPorts(bool events, bool messages) { instance->connectAtomPorts(events, messages); }
  void setMessageCapacity(uint32_t bytes) { instance->setMessageCapacity(bytes); }

  void addMidi(int64_t frame, const std::vector<uint8_t>& bytes) {
    instance->addMidi(frame, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  void addPosition(int64_t frame, const Lv2TimePosition& position) {
    instance->addPosition(frame, position);
  }
  void addObject(int64_t frame, const char* type) { instance->addObject(frame, map(type)); }

  void activate() { instance->activate(); }
  // Runs one block in place: left and right hold the input and get the output.
  void run(float* left, float* right, uint32_t frames);
  void runStereo(std::vector<float>& left, std::vector<float>& right, uint32_t blockSize);

  // The messages of the last run, in order.
  std::vector<Message> messages() const;
  bool messageSequenceValid() const { return instance->outputSequenceValid(); }
  // Each event of the last run's output as the atom a host hands its UI.
  std::vector<std::vector<uint64_t>> messageAtoms() const;

 private:
  Lv2Bundle lv2;
  std::unique_ptr<Lv2Instance> instance;
  std::unique_ptr<Urids> urids;
  std::vector<float> inLeft, inRight, outLeft, outRight;
};
