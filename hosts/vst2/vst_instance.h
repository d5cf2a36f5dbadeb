// One effect instance, created through a module's entry function with this
// library's host callback and driven only through its AEffect record and
// dispatcher, as a host drives it. The callback answers the host profile, the
// time record the owner chose, and counts (and on request records) what the
// effect asks; it may be entered from any thread, so what it touches is
// atomic or guarded.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "formats/vst2/abi/vst2_abi.h"
#include "hosts/vst2/host_profile.h"
#include "hosts/vst2/vst_event_list.h"
#include "hosts/vst2/vst_module.h"

struct HostCounters {
  std::atomic<long> automateCalls{0};
  // Automate notifications for an index outside 0..numParams-1.
  std::atomic<long> badAutomateIndices{0};
  std::atomic<VstInt32> lastBadAutomateIndex{0};
  std::atomic<long> timeRequests{0};
  // Calls made with an effect record that is not this instance's.
  std::atomic<long> foreignEffectCalls{0};
};

struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

// What an effect wrote into a text buffer the host pre-filled with one byte.
struct WrittenText {
  VstIntPtr answer = 0;
  std::vector<char> buffer;
  char fill = '\0';

  // Whether any byte differs from the fill.
  bool written() const { return extent() > 0; }
  // One past the last byte that differs from the fill.
  std::size_t extent() const;
  // The first zero byte, or npos.
  std::size_t terminator() const;
  // A terminator within the bound and nothing written from the bound on.
  bool endsWithin(std::size_t bound) const;
  // The text before the terminator; empty when there is none.
  std::string text() const;
};

// Makes the answer to a time request at the moment the effect asks, for an
// owner that keeps the transport in a record of its own. Entered from the
// thread the effect asks on.
class TimeAnswerSource {
 public:
  // Null: no time information.
  virtual const VstTimeInfo* timeAnswer() = 0;

 protected:
  ~TimeAnswerSource() = default;
};

class VstInstance {
 public:
  // Creates the effect and opens it (effOpen); created() tells whether the
  // entry gave a valid effect. The module must outlive the instance.
  explicit VstInstance(const VstModule& module, HostProfile profile = {});
  // Closes the effect unless close() already did.
  ~VstInstance();
  VstInstance(const VstInstance&) = delete;
  VstInstance& operator=(const VstInstance&) = delete;

  bool created() const { return aeffect != nullptr; }
  // Why there is no effect: the entry gave none, or something that is not one.
  const std::string& creationProblem() const { return problem; }
  AEffect* effect() const { return aeffect; }
  VstInt32 numParams() const { return aeffect->numParams; }
  VstInt32 numPrograms() const { return aeffect->numPrograms; }
  VstInt32 numInputs() const { return aeffect->numInputs; }
  VstInt32 numOutputs() const { return aeffect->numOutputs; }

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) const;
  void setParameter(VstInt32 index, float value) const;
  float getParameter(VstInt32 index) const;
  void process(float** inputs, float** outputs, VstInt32 frames) const;

  // What the sample-rate and block-size queries answer from now on.
  void setHostSetup(float sampleRate, VstInt32 blockSize);
  // As hosts prepare an effect: the answers above, sample rate, block size,
  // then resume (effMainsChanged 1).
  void prepare(float sampleRate, VstInt32 blockSize);
  // prepare, then effStartProcess: as hosts start playing.
  void resume(float sampleRate, VstInt32 blockSize);
  // effStopProcess, then suspend (effMainsChanged 0).
  void suspend();
  // effClose: the effect deletes itself.
  void close();

  // Delivers the events as one VstEvents list (audio thread, before process).
  VstIntPtr sendEvents(std::span<VstEvent* const> events);
  // What audioMasterGetTime answers from now on; null answers 0. The record
  // must stay valid while the effect may ask.
  void answerTime(const VstTimeInfo* info) { timeAnswer.store(info); }
  // From now on audioMasterGetTime answers what the source makes when asked
  // (null: the record answerTime chose). The source must outlive the effect's
  // requests.
  void answerTimeFrom(TimeAnswerSource* source) { timeSource.store(source); }

  // Calls opcode with a buffer of `bytes` bytes pre-filled with `fill`.
  WrittenText readText(VstInt32 opcode, VstInt32 index, VstIntPtr value, std::size_t bytes,
                       char fill) const;

  const HostCounters& counters() const { return hostCounters; }
  // The recorded calls with this opcode (HostProfile::recordedCalls).
  std::vector<HostCall> calls(VstInt32 opcode) const;
  void clearCalls();

 private:
  static VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                VstIntPtr value, void* ptr, float opt);
  VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt);
  VstIntPtr canDo(const void* text) const;
  void record(const HostCall& call);

  HostProfile profile;
  AEffect* aeffect = nullptr;
  std::string problem;
  std::atomic<float> sampleRate;
  std::atomic<VstInt32> blockSize;
  std::atomic<const VstTimeInfo*> timeAnswer{nullptr};
  std::atomic<TimeAnswerSource*> timeSource{nullptr};
  HostCounters hostCounters;
  VstEventList eventList;
  mutable std::mutex recordedMutex;
  std::vector<HostCall> recorded;
};
