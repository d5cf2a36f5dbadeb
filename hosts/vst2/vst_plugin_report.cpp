#include "hosts/vst2/vst_plugin_report.h"

#include <array>
#include <cstdlib>
#include <string>

#include "formats/vst2/abi/vendor_opcodes.h"
#include "hosts/vst2/vst_effect.h"

namespace {

// The capability texts of the VST 2.4 interface that a plug-in may answer.
constexpr std::array<const char*, 26> kStandardCanDoTexts = {
    "sendVstEvents",  "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
    "receiveVstTimeInfo", "offline", "midiProgramNames", "bypass", "plugAsChannelInsert",
    "plugAsSend", "mixDryWet", "noRealTime", "multipass", "metapass", "1in1out", "1in2out",
    "2in1out", "2in2out", "2in4out", "4in2out", "4in4out", "4in8out", "8in4out", "8in8out",
    "midiSingleNoteTuningChange", "midiKeyBasedInstrumentControl"};

// Some editors (those drawn with OpenGL, say) need an X display even to tell
// their size, and crash without one; an editor that opens offscreen does not.
bool canAskEditorSize(const VstEffect& plugin) {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') return true;
  return plugin.dispatch(effVendorSpecific, kVendorOffscreenEditor, 0, nullptr) == 1;
}

}  // namespace

PluginReport readPluginReport(const VstEffect& plugin) {
  const AEffect& effect = plugin.record();
  PluginReport report;
  report.format = "VST 2.4";
  report.pluginPath = plugin.path();
  report.effectName = plugin.readText(effGetEffectName).first;
  report.vendor = plugin.readText(effGetVendorString).first;
  report.product = plugin.readText(effGetProductString).first;
  report.vendorVersion = plugin.dispatch(effGetVendorVersion);
  report.uniqueId = effect.uniqueID;
  report.version = effect.version;
  report.vstVersion = plugin.dispatch(effGetVstVersion);
  report.entryName = plugin.entryName();
  report.category = plugin.dispatch(effGetPlugCategory);
  report.inputs = effect.numInputs;
  report.outputs = effect.numOutputs;
  report.initialDelay = effect.initialDelay;
  report.flags = effect.flags;
  if ((effect.flags & effFlagsHasEditor) != 0 && canAskEditorSize(plugin)) {
    ERect* rect = nullptr;
    // Some editors know their size only once open; an empty rectangle says nothing.
    if (plugin.dispatch(effEditGetRect, 0, 0, &rect) != 0 && rect != nullptr &&
        rect->right > rect->left && rect->bottom > rect->top) {
      report.editorSize = PluginReport::EditorSize{rect->right - rect->left, rect->bottom - rect->top};
    }
  }
  for (const char* text : kStandardCanDoTexts) {
    // A writable copy: the pointer is not const in the interface, and a
    // foreign plug-in that writes to it must not hit read-only memory.
    std::string question = text;
    report.canDo.push_back({text, plugin.dispatch(effCanDo, 0, 0, question.data())});
  }
  for (VstInt32 i = 0; i < effect.numParams; ++i) {
    PluginReport::Parameter parameter;
    parameter.index = i;
    parameter.name = plugin.readText(effGetParamName, i).first;
    parameter.value = plugin.parameterValue(i);
    parameter.display = plugin.readText(effGetParamDisplay, i).first;
    parameter.label = plugin.readText(effGetParamLabel, i).first;
    report.parameters.push_back(parameter);
  }
  report.currentProgram = plugin.dispatch(effGetProgram);
  for (VstInt32 i = 0; i < effect.numPrograms; ++i) {
    report.programs.push_back({i, plugin.readText(effGetProgramNameIndexed, i, -1).first});
  }
  return report;
}
