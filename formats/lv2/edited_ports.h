// What the editor asks of the effect, answered over the LV2 ports: the
// parameters are the host's control ports, mirrored here from port events and
// from the plug-in's messages (which carry what linking made of the ports);
// the editor's changes go to the host through the UI's write function.
// Threads: the host's UI thread, as every LV2 UI call.
#pragma once

#include <cstdint>

#include <lv2/ui/ui.h>

#include "editor/edited_effect.h"
#include "formats/lv2/urids.h"
#include "params/parameter_ids.h"

class AEffGUIEditor;

class EditedPorts final : public EditedEffect {
 public:
  EditedPorts(LV2UI_Write_Function write, LV2UI_Controller controller, const Urids& urids,
              const LV2UI_Touch* touch);

  // The editor that shows the values; it reflects every change made here.
  void setEditor(AEffGUIEditor* shown) { editor = shown; }
  // A value the host set on a port, or the plug-in's message of what the
  // engine holds: only mirrored and shown, never written back.
  void showValue(int32_t index, float value);

  float getParameter(int32_t index) override;
  // Both reach the host: an LV2 UI has no way to change the plug-in's
  // parameter behind the host's back (the VST 2.4 build's EnvMod reset does).
  void setParameter(int32_t index, float value) override;
  void setParameterAutomated(int32_t index, float value) override;
  void beginEdit(int32_t tag) override;
  void endEdit(int32_t tag) override;
  // The host shows its own port values; nothing to ask of it.
  void updateDisplay() override {}
  // Tells the plug-in, at the next idle, that the editor opened: it sends the
  // tempo and the engine's parameter values. (open calls this, and a host may
  // not take writes before the UI's instantiation has returned.)
  void checkTempo() override { editorOpened = true; }
  // The host's resize feature, or null: how the editor asks for the window
  // size of another scale the user chose (0 from the host is yes).
  void setResize(const LV2UI_Resize* hostResize) { resize = hostResize; }
  bool requestEditorSize(int32_t width, int32_t height) override;
  // To the plug-in, which keeps it with its state (lv2_uris::kEditorScale).
  void storeEditorScale(float scale) override;
  // At every idle: what checkTempo left to send.
  void sendPendingRequest();
  // When the editor goes: the plug-in stops its messages.
  void sendEditorClosed();

 private:
  void writePort(int32_t index, float value);
  void sendRequest(LV2_URID type);

  LV2UI_Write_Function write;
  LV2UI_Controller controller;
  const Urids& urids;
  const LV2UI_Touch* touch;
  const LV2UI_Resize* resize = nullptr;
  AEffGUIEditor* editor = nullptr;
  bool editorOpened = false;
  float values[kNumParams];
};
