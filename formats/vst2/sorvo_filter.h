// The effect object the host creates: identity, programs, parameters, MIDI and
// host time around the signal engine.
#pragma once

#include <atomic>
#include <cstdint>

#include "formats/vst2/program_bank.h"
#include "engine/engine_host.h"
#include "engine/sorvo_engine.h"
#include "params/parameter_application.h"
#include "formats/vst2/abi/audio_effect_x.h"

class SorvoFilter;

// Makes the effect's editor, in the effect's constructor; the effect owns what
// it returns. The plug-in's entry point hands in the one that makes the
// product's editor; null leaves the effect without an editor.
using EditorFactory = AEffEditor* (*)(SorvoFilter& effect);

class SorvoFilter : public AudioEffectX, private EngineHost, private LinkedParameterListener {
 public:
  SorvoFilter(audioMasterCallback master, EditorFactory makeEditor);
  ~SorvoFilter() override;

  void suspend() override;
  void resume() override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void setProgram(VstInt32 program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
  VstInt32 processEvents(VstEvents* events) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 canDo(char* text) override;
  VstInt32 getPlugCategory() override;
  // kVendorEditorSnapshot: writes a PNG of the open editor to the path in ptr;
  // kVendorOffscreenEditor: 1, the editor opens without a parent window;
  // kVendorDisplayTally: the counts of the display messages sent so far;
  // kVendorContentScale: the editor's scale, passed on to it.
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  // Makes the next block fetch the host time (and so resend the tempo).
  void checkTempo();

  const SorvoEngine& engineState() const { return engine; }
  const SvProgram& program(VstInt32 index) const { return programs[index]; }

 private:
  bool fetchHostTime(HostTime& time) override;
  void sendToEditor(int32_t index, float value) override;
  void linkedParameterChanged(int32_t index, float value) override;

  // Counted on the audio thread as the messages pass (relaxed: the host reads
  // them between blocks).
  struct DisplayCounts {
    std::atomic<int32_t> sweepStarts{0};
    std::atomic<int32_t> tracePoints{0};
    std::atomic<int32_t> silenceNotices{0};
    std::atomic<int32_t> clipLamps{0};
  };
  void countDisplayMessage(int32_t index, float value);
  VstIntPtr reportDisplayTally(void* ptr) const;

  SorvoEngine engine;
  DisplayCounts displayCounts;
  // The same object as the base's editor.
  AEffEditor* editorView = nullptr;
  SvProgram* programs = nullptr;
};
