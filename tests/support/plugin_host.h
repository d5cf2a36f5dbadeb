// The host the tests drive the built plug-in with: the module loaded with
// dlopen and one effect instance of the host-support library, with every call
// the effect makes recorded, and the readings tests make of it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/vst2/abi/vst2_abi.h"
#include "hosts/vst2/vst_instance.h"
#include "hosts/vst2/vst_module.h"

class PluginHost {
 public:
  // Loads the plug-in and creates an effect; versionAnswer is what the host
  // answers to the version query. Throws when the library cannot be loaded.
  explicit PluginHost(const std::string& path = defaultPluginPath(), VstIntPtr versionAnswer = 2400);

  static std::string defaultPluginPath();

  // Null when the entry point returned no effect.
  AEffect* effect() const { return instance.effect(); }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);

  // Sets the sample rate and block size and resumes, as hosts do before playing.
  void startProcessing(float sampleRate = 44100.0f, VstInt32 blockSize = 512);
  void setParameter(VstInt32 index, float value);
  float getParameter(VstInt32 index);
  std::string parameterName(VstInt32 index);
  std::string parameterLabel(VstInt32 index);
  std::string parameterDisplay(VstInt32 index);
  std::string programName();
  // Returns the name and whether the effect answered 1.
  std::pair<std::string, bool> programNameIndexed(VstInt32 index);
  std::string effectText(VstInt32 opcode);
  VstIntPtr canDo(const std::string& text);
  void processReplacing(float** inputs, float** outputs, VstInt32 frames);
  // Processes a stereo signal in blocks of blockSize; left and right are
  // replaced by the output.
  void processStereo(std::vector<float>& left, std::vector<float>& right, VstInt32 blockSize);
  VstIntPtr sendMidi(const std::vector<VstMidiEvent>& events);

  // What the effect told the host (the effect may call from any thread).
  std::vector<HostCall> calls(VstInt32 opcode) const { return instance.calls(opcode); }
  void clearCalls() { instance.clearCalls(); }

  // Time information answered to audioMasterGetTime; null answers when unset.
  void setTimeInfo(const VstTimeInfo& info);
  void clearTimeInfo();

  // The byte the host's text buffers are pre-filled with, to see what the
  // effect left untouched.
  static constexpr char kUntouched = '\x7f';
  // Calls beyond this many are not recorded.
  static constexpr std::size_t kMaxRecordedCalls = 1 << 18;

 private:
  std::string readText(VstInt32 opcode, VstInt32 index, VstIntPtr value = 0);

  VstModule module;
  VstInstance instance;
  VstTimeInfo timeInfo{};
};
