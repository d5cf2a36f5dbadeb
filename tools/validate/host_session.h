// One effect instance created through VSTPluginMain with the validator's own
// host callback, and what the effect asked of its host. The callback may be
// entered from any thread, so everything it touches is atomic.
#pragma once

#include <atomic>
#include <span>

#include "platform/vst/vst2_abi.h"
#include "tools/validate/plugin_library.h"

struct HostCounters {
  std::atomic<long> automateCalls{0};
  // Automate notifications for an index outside 0..numParams-1.
  std::atomic<long> badAutomateIndices{0};
  std::atomic<VstInt32> lastBadAutomateIndex{0};
  std::atomic<long> timeRequests{0};
  // Calls made with an effect record that is not this session's.
  std::atomic<long> foreignEffectCalls{0};
};

class HostSession {
 public:
  // Creates the effect; created() tells whether the entry point gave one.
  // versionAnswer is what the host answers to the version query.
  explicit HostSession(const PluginLibrary& library, VstIntPtr versionAnswer = kVstVersion);
  // Closes the effect unless close() already did.
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  bool created() const { return aeffect != nullptr; }
  AEffect* effect() const { return aeffect; }
  VstInt32 numParams() const { return aeffect->numParams; }
  VstInt32 numPrograms() const { return aeffect->numPrograms; }

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);
  void setParameter(VstInt32 index, float value);
  float getParameter(VstInt32 index);
  // As hosts start playing: sample rate, block size, resume, start process.
  void resume(float sampleRate, VstInt32 blockSize);
  // Stop process, suspend.
  void suspend();
  void process(float** inputs, float** outputs, VstInt32 frames);
  // Delivers the events as one VstEvents list (audio thread, before process).
  VstIntPtr sendEvents(std::span<VstEvent* const> events);
  // What audioMasterGetTime answers from now on; null answers 0. The record
  // must stay valid while the effect may ask.
  void answerTime(const VstTimeInfo* info) { timeAnswer.store(info); }
  // effClose: the effect deletes itself.
  void close();

  const HostCounters& counters() const { return hostCounters; }

 private:
  static VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                VstIntPtr value, void* ptr, float opt);
  VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, void* ptr);

  AEffect* aeffect = nullptr;
  VstIntPtr versionAnswer;
  std::atomic<float> sampleRate{44100.0f};
  std::atomic<VstInt32> blockSize{512};
  std::atomic<const VstTimeInfo*> timeAnswer{nullptr};
  HostCounters hostCounters;
};
