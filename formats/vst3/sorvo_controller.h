// The edit controller a VST 3 host creates beside the processor: the
// parameter descriptions and texts, the program list, the MIDI mapping and
// the editor. It keeps a mirror of the plug-in tier, so that what a host
// sets here (a value, a program, the component's state) moves the mirror's
// parameters exactly as it moves the processor's, linked ones included; the
// host's values and the texts come from the mirror. The editor lives as long
// as the controller, as the VST 2.4 effect's does, and edits through the
// component handler.
//
// Threads: the host's main (GUI) thread, except displayMessage, which the
// processor calls on the audio thread.
#pragma once

#include <cstdint>

#include "editor/edited_effect.h"
#include "editor/sorvo_filter_edit.h"
#include "formats/vst3/abi/vst3_controller.h"
#include "formats/vst3/plugin_ids.h"
#include "formats/vst3/plugin_object.h"
#include "formats/vst3/processor_link.h"
#include "plugin/plugin_core.h"

namespace drovanelle_vst3 {

class SorvoView;

class SorvoController final : public vst3::IEditController,
                              public vst3::IMidiMapping,
                              public vst3::IUnitInfo,
                              public vst3::IConnectionPoint,
                              private EditedEffect,
                              private PluginOutput,
                              private DisplayReceiver {
 public:
  SorvoController();

  vst3::tresult queryInterface(const char* interfaceId, void** object) override;
  DROVANELLE_VST3_REFERENCES

  // IPluginBase
  vst3::tresult initialize(vst3::FUnknown* context) override;
  vst3::tresult terminate() override;
  // IEditController
  vst3::tresult setComponentState(vst3::IBStream* state) override;
  // The mirror's setting, in the component's form. A host that saves while
  // the processor has not yet run the changes it queued (Ardour 7.3 saving
  // a session without its engine running) saves a component state without
  // them; the controller's, given back, brings them to the processor too.
  // An empty one (a session saved before) changes nothing.
  vst3::tresult setState(vst3::IBStream* state) override;
  vst3::tresult getState(vst3::IBStream* state) override;
  int32_t getParameterCount() override { return kParameterCount; }
  vst3::tresult getParameterInfo(int32_t index, vst3::ParameterInfo& info) override;
  vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue normalized,
                                      vst3::String128 text) override;
  vst3::tresult getParamValueByString(vst3::ParamID id, vst3::char16* text,
                                      vst3::ParamValue& normalized) override;
  // Plain units: a switch's position (0 .. positions - 1), the program
  // number, and the normalised value for every other parameter.
  vst3::ParamValue normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue normalized) override;
  vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plain) override;
  vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
  vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue normalized) override;
  vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* createView(vst3::FIDString name) override;
  // IMidiMapping: pitch bend and the controllers the engine reads, on
  // every channel of the event bus.
  vst3::tresult getMidiControllerAssignment(int32_t busIndex, int16_t channel,
                                            vst3::CtrlNumber controller,
                                            vst3::ParamID& id) override;
  // IUnitInfo: the root unit with the one program list.
  int32_t getUnitCount() override { return 1; }
  vst3::tresult getUnitInfo(int32_t index, vst3::UnitInfo& info) override;
  int32_t getProgramListCount() override { return 1; }
  vst3::tresult getProgramListInfo(int32_t index, vst3::ProgramListInfo& info) override;
  vst3::tresult getProgramName(vst3::ProgramListID list, int32_t program,
                               vst3::String128 name) override;
  vst3::tresult getProgramInfo(vst3::ProgramListID list, int32_t program, const char* attribute,
                               vst3::String128 value) override;
  vst3::tresult hasProgramPitchNames(vst3::ProgramListID list, int32_t program) override;
  vst3::tresult getProgramPitchName(vst3::ProgramListID list, int32_t program, int16_t pitch,
                                    vst3::String128 name) override;
  vst3::UnitID getSelectedUnit() override { return vst3::kRootUnitId; }
  vst3::tresult selectUnit(vst3::UnitID unit) override;
  vst3::tresult getUnitByBus(int32_t type, int32_t direction, int32_t busIndex, int32_t channel,
                             vst3::UnitID& unit) override;
  vst3::tresult setUnitProgramData(int32_t listOrUnit, int32_t program,
                                   vst3::IBStream* data) override;
  // IConnectionPoint: the processor's link, from the connection point when
  // the host connects the two directly, else from the processor's message.
  vst3::tresult connect(vst3::IConnectionPoint* other) override;
  vst3::tresult disconnect(vst3::IConnectionPoint* other) override;
  vst3::tresult notify(vst3::IMessage* message) override;

  // For the view.
  SorvoFilterEdit& editorObject() { return editor; }
  // The scale the component's state kept (0: none chosen).
  float storedEditorScale() const { return mirror.editorScale(); }
  void viewClosed(SorvoView* view);

 private:
  ~SorvoController();

  // EditedEffect, for the editor.
  float getParameter(int32_t index) override { return mirror.parameterValue(index); }
  void setParameter(int32_t index, float value) override { setParameterAutomated(index, value); }
  void setParameterAutomated(int32_t index, float value) override;
  void beginEdit(int32_t tag) override;
  void endEdit(int32_t tag) override;
  // Every value the editor changes already went to the host as an edit.
  void updateDisplay() override {}
  void checkTempo() override;
  // The open view asks its frame; a closed editor keeps the size it has.
  bool requestEditorSize(int32_t width, int32_t height) override;
  // Into the mirror and the processor, whose state keeps it.
  void storeEditorScale(float scale) override;
  // PluginOutput of the mirror: its parameters go to the editor; the
  // processor reports the linked changes to the host.
  void parameterChangedByEffect(int32_t, float) override {}
  void editorMessage(int32_t index, float value) override { editor.setParameter(index, value); }
  // DisplayReceiver
  void displayMessage(int32_t index, float value) override { editor.setParameter(index, value); }

  void releaseLink();
  void takeLink(IProcessorLink* processor);
  // The bytes into the mirror; false, changing nothing, when refused.
  bool mirrorComponentState(std::span<const uint8_t> bytes);

  PluginReferences references;
  // Before the mirror, whose construction already tells it of the start-up
  // program.
  SorvoFilterEdit editor{*this};
  PluginCore mirror{*this};
  vst3::IComponentHandler* handler = nullptr;
  IProcessorLink* link = nullptr;
  SorvoView* openView = nullptr;
  // The values of the parameters past the catalogue's, by id - kNumParams.
  double extraValues[kParameterCount - kNumParams] = {};
  bool gesture[kNumParams] = {};
};

}  // namespace drovanelle_vst3
