// The effect object a VST 2.4 host creates: the plug-in tier (plugin/) in
// the VST 2.4 layer's effect class. It translates the dispatcher's calls onto
// the tier and adds what is VST 2.4's alone: the identity and capabilities,
// the numbered names of the user programs, the editor channel above the
// parameter indices, the vendor opcodes. The programs and parameters are the
// whole of what a VST 2.4 host saves (the effect offers no chunk), so the
// tier's state blob is not used here.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/sorvo_engine.h"
#include "formats/vst2/abi/audio_effect_x.h"
#include "plugin/plugin_core.h"

class SorvoFilter;

// Makes the effect's editor, in the effect's constructor; the effect owns what
// it returns. The plug-in's entry point hands in the one that makes the
// product's editor; null leaves the effect without an editor.
using EditorFactory = AEffEditor* (*)(SorvoFilter& effect);

class SorvoFilter : public AudioEffectX, private PluginOutput, private HostTimeSource {
 public:
  SorvoFilter(audioMasterCallback master, EditorFactory makeEditor);

  void suspend() override;
  void resume() override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void setProgram(VstInt32 program) override;
  VstInt32 getProgram() override { return core.currentProgram(); }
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

  const SorvoEngine& engineState() const { return core.engineState(); }

 private:
  bool hostTime(PluginTime& time) override;
  void parameterChangedByEffect(int32_t index, float value) override;
  void editorMessage(int32_t index, float value) override;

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

  DisplayCounts displayCounts;
  // The same object as the base's editor; declared before the tier, whose
  // construction already tells the (then absent) editor of the start-up
  // program.
  AEffEditor* editorView = nullptr;
  PluginCore core;
};
