/*
 * Keeps the editor's copy of the parameter values and turns its requests into writes to the host.
 * An edit goes to the port first and then through showValue into the copy and the editor, while
 * values coming from outside enter at showValue and are not written back. Requests to the plug-in
 * itself travel as atom objects to the time input port.
 */
#include "formats/lv2/edited_ports.h"

#include <lv2/atom/atom.h>

#include "formats/lv2/port_indices.h"
#include "params/factory_programs.h"
#include "gui/aeff_gui_editor.h"

namespace {

bool isParameter(int32_t index) { return index >= 0 && index < kNumParams; }

}  // namespace

EditedPorts::EditedPorts(LV2UI_Write_Function writeFunction, LV2UI_Controller hostController,
                         const Urids& ids, const LV2UI_Touch* hostTouch)
    : write(writeFunction), controller(hostController), urids(ids), touch(hostTouch) {
  // The port defaults, until the host's port events arrive.
  for (int32_t i = 0; i < kNumParams; ++i) values[i] = fProgramValues[kUserProgramRow][i];
}

// Indices beyond the parameters, such as the engine's editor messages, are dropped here.
void EditedPorts::showValue(int32_t index, float value) {
  if (!isParameter(index)) return;
  values[index] = value;
  if (editor) editor->setParameter(index, value);
}

float EditedPorts::getParameter(int32_t index) { return isParameter(index) ? values[index] : 0.0f; }

void EditedPorts::setParameter(int32_t index, float value) { setParameterAutomated(index, value); }

void EditedPorts::setParameterAutomated(int32_t index, float value) {
  if (!isParameter(index)) return;
  writePort(index, value);
  showValue(index, value);
}

void EditedPorts::beginEdit(int32_t tag) {
  if (touch && isParameter(tag)) touch->touch(touch->handle, static_cast<uint32_t>(tag), true);
}

void EditedPorts::endEdit(int32_t tag) {
  if (touch && isParameter(tag)) touch->touch(touch->handle, static_cast<uint32_t>(tag), false);
}

// The flag is cleared before sending, so one opening gives one request however often idle runs.
void EditedPorts::sendPendingRequest() {
  if (!editorOpened) return;
  editorOpened = false;
  sendRequest(urids.editorOpened);
}

void EditedPorts::sendEditorClosed() { sendRequest(urids.editorClosed); }

void EditedPorts::sendRequest(LV2_URID type) {
  if (write == nullptr) return;
  // An atom's size leaves out its own 8-byte header: this object is 16 bytes long and states 8.
  const LV2_Atom_Object request{{sizeof(LV2_Atom_Object_Body), urids.atomObject}, {0, type}};
  write(controller, kTimeInPort, sizeof request, urids.atomEventTransfer, &request);
}

void EditedPorts::writePort(int32_t index, float value) {
  if (write == nullptr) return;
  // Protocol 0 means a plain float for a control port.
  write(controller, static_cast<uint32_t>(index), sizeof value, 0, &value);
}

bool EditedPorts::requestEditorSize(int32_t width, int32_t height) {
  if (resize == nullptr || resize->ui_resize == nullptr) return false;
  return resize->ui_resize(resize->handle, width, height) == 0;
}

void EditedPorts::storeEditorScale(float scale) {
  if (write == nullptr) return;
  struct ScaleObject {
    LV2_Atom_Object object;
    LV2_Atom_Property_Body property;
    float scale;
  };
  ScaleObject message{};
  // 36 bytes in all, so the atom states 28: 8 of object body, 16 of property and 4 of float.
  message.object.atom = {sizeof(ScaleObject) - sizeof(LV2_Atom), urids.atomObject};
  message.object.body = {0, urids.editorScale};
  message.property = {urids.messageValue, 0, {sizeof(float), urids.atomFloat}};
  message.scale = scale;
  write(controller, kTimeInPort, sizeof message, urids.atomEventTransfer, &message);
}
