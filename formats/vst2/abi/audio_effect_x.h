// Effect base class of our VST 2.4 layer. It owns the AEffect record the host
// sees, turns dispatcher opcodes into virtual operations and offers the host
// services an effect calls (sample rate, time info, automation, display update).
#pragma once

#include <atomic>

#include "formats/vst2/abi/vst2_abi.h"

class AEffEditor;

class AudioEffectX {
 public:
  AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  // Deletes the attached editor.
  virtual ~AudioEffectX();

  AudioEffectX(const AudioEffectX&) = delete;
  AudioEffectX& operator=(const AudioEffectX&) = delete;

  AEffect* getAeffect() { return &cEffect; }
  // Recovers the effect object from a record handed out by getAeffect; null for a
  // record that is not one of ours.
  static AudioEffectX* fromAeffect(AEffect* effect);

  // Set-up, called from the derived constructor.
  void setNumInputs(VstInt32 inputs);
  void setNumOutputs(VstInt32 outputs);
  void setUniqueID(VstInt32 id);
  void canProcessReplacing(bool state = true);
  // Takes ownership; null leaves the effect without an editor.
  void setEditor(AEffEditor* newEditor);
  AEffEditor* getEditor() const { return editor; }

  // Host to effect. Threads: the host's user-interface thread unless noted.
  virtual void suspend() {}
  // Asks the host for MIDI; derived classes call it last.
  virtual void resume();
  virtual void setSampleRate(float newRate) { sampleRate = newRate; }
  virtual void setBlockSize(VstInt32 newSize) { blockSize = newSize; }
  // Audio thread.
  virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames);
  // Audio thread, before processReplacing.
  virtual VstInt32 processEvents(VstEvents* events);
  // User-interface or audio thread (automation).
  virtual void setParameter(VstInt32 index, float value);
  virtual float getParameter(VstInt32 index);
  virtual void setProgram(VstInt32 program);
  virtual VstInt32 getProgram() { return curProgram.load(std::memory_order_relaxed); }
  virtual void setProgramName(char* name);
  virtual void getProgramName(char* name);
  virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
  virtual void getParameterLabel(VstInt32 index, char* label);
  virtual void getParameterDisplay(VstInt32 index, char* text);
  virtual void getParameterName(VstInt32 index, char* text);
  virtual bool canParameterBeAutomated(VstInt32 index);
  virtual bool getEffectName(char* name);
  virtual bool getVendorString(char* text);
  virtual bool getProductString(char* text);
  virtual VstInt32 getVendorVersion() { return 1000; }
  virtual VstInt32 canDo(char* text);
  virtual VstInt32 getPlugCategory() { return 0; }
  virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt);

  // Services to the effect and its editor.
  float getSampleRate() const { return sampleRate; }
  VstInt32 getBlockSize() const { return blockSize; }
  // The host's time information for the flags in filter, or null.
  VstTimeInfo* getTimeInfo(VstInt32 filter);
  // setParameter, then the automate notification for the same index.
  void setParameterAutomated(VstInt32 index, float value);
  bool updateDisplay();
  bool beginEdit(VstInt32 index);
  // Asks the host to make the editor's window this size; true when it did.
  bool sizeWindow(VstInt32 width, VstInt32 height);
  bool endEdit(VstInt32 index);
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);

  // Opcode translation; the AEffect trampolines land here.
  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt);

 protected:
  audioMasterCallback audioMaster;
  AEffEditor* editor = nullptr;
  float sampleRate = 44100.0f;
  VstInt32 blockSize = 1024;
  VstInt32 numPrograms;
  VstInt32 numParams;
  // Written by program changes on the user-interface thread, read by automation on
  // the audio thread.
  std::atomic<VstInt32> curProgram{0};
  AEffect cEffect{};
};
