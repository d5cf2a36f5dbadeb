/*
 * Puts the editor into the host's parent window and passes values between it and the plug-in. The
 * ports object holds the host's write function and is what the editor is built on; values coming
 * in from the host go back through it or, for display messages, straight to the editor. The host's
 * idle call drives both, sending a pending request before the editor does its own work.
 */
#include "formats/lv2/sorvo_filter_ui.h"

#include <cstdint>
#include <new>

#include <optional>

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>

#include "formats/lv2/editor_message_atom.h"
#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/port_indices.h"
#include "gui/cframe.h"

namespace {

// ui:scaleFactor among the host's options, or 0.
float hostScaleFactor(const LV2_Feature* const* features, const LV2_URID_Map& map) {
  const auto* options =
      static_cast<const LV2_Options_Option*>(featureData(features, LV2_OPTIONS__options));
  if (options == nullptr) return 0.0f;
  const LV2_URID scaleFactor = map.map(map.handle, LV2_UI__scaleFactor);
  const LV2_URID atomFloat = map.map(map.handle, LV2_ATOM__Float);
  // The list ends at key 0. Key, type and size must all match before the value is read as a float,
  // so a scale given in another type counts as none.
  for (const LV2_Options_Option* option = options; option->key != 0; ++option)
    if (option->key == scaleFactor && option->type == atomFloat && option->size == sizeof(float) &&
        option->value != nullptr)
      return *static_cast<const float*>(option->value);
  return 0.0f;
}

}  // namespace

SorvoFilterUi* SorvoFilterUi::create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                     LV2UI_Widget* widget, const LV2_Feature* const* features) {
  const LV2_URID_Map* map = findUridMap(features);
  void* parent = featureData(features, LV2_UI__parent);
  // Only these three are required; without touch or resize the editor still opens.
  if (map == nullptr || parent == nullptr || widget == nullptr) return nullptr;
  const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
  auto* ui = new (std::nothrow) SorvoFilterUi(write, controller, *map, touch);
  if (ui == nullptr) return nullptr;
  const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
  // Deleting after a failed open runs the whole destructor, so the closed request and the editor's
  // close are also called for an editor that got no window.
  if (!ui->open(parent, resize, hostScaleFactor(features, *map))) {
    delete ui;
    return nullptr;
  }
  *widget = ui->widget();
  return ui;
}

SorvoFilterUi::SorvoFilterUi(LV2UI_Write_Function write, LV2UI_Controller controller,
                             const LV2_URID_Map& map, const LV2UI_Touch* touch)
    : urids(map), ports(write, controller, urids, touch), editor(ports) {
  // The two refer to each other: the editor needs the ports at construction, so the ports can
  // learn of the editor only here.
  ports.setEditor(&editor);
}

SorvoFilterUi::~SorvoFilterUi() {
  // The ports keep their editor pointer until close has returned, so anything the closing editor
  // causes in them still finds it.
  ports.sendEditorClosed();
  editor.close();
  ports.setEditor(nullptr);
}

bool SorvoFilterUi::open(void* parent, const LV2UI_Resize* resize, float hostScale) {
  ports.setResize(resize);
  // Set before the window opens, so the rectangle passed to the host below is read with the scale
  // already applied; 0 leaves the editor's own scale.
  if (hostScale > 0.0f) editor.setScale(hostScale);
  editor.open(parent);
  if (widget() == nullptr) return false;
  const CRect& size = editor.getRect();
  if (resize != nullptr && resize->ui_resize != nullptr)
    resize->ui_resize(resize->handle, size.width(), size.height());
  return true;
}

LV2UI_Widget SorvoFilterUi::widget() const {
  const CFrame* frame = editor.getFrame();
  if (frame == nullptr) return nullptr;
  // An X11 UI's widget is its window, the Window id as a pointer.
  return reinterpret_cast<LV2UI_Widget>(frame->getWindowId());
}

void SorvoFilterUi::portEvent(uint32_t port, uint32_t size, uint32_t format,
                              const void* buffer) {
  if (buffer == nullptr) return;
  if (format == 0) {
    if (port < static_cast<uint32_t>(kNumParams) && size == sizeof(float))
      ports.showValue(static_cast<int32_t>(port), *static_cast<const float*>(buffer));
  } else if (format == urids.atomEventTransfer && port == kMessagesOutPort) {
    readMessage(buffer, size);
  }
}

// One of the plug-in's messages: a parameter value the engine holds (0..29)
// goes to the mirrored ports, a display message to the editor as the engine's
// messages go in the VST 2.4 build.
void SorvoFilterUi::readMessage(const void* buffer, uint32_t size) {
  const std::optional<EditorMessageAtom> message =
      readEditorMessage(static_cast<const LV2_Atom*>(buffer), size, urids);
  if (!message) return;
  // With 30 parameters, index 29 still goes to the ports, while 30 and above, or a negative index,
  // goes to the editor.
  if (message->index >= 0 && message->index < kNumParams)
    ports.showValue(message->index, message->value);
  else if (message->index == lv2_uris::kStoredEditorScaleIndex)
    editor.adoptStoredScale(message->value);
  else
    editor.setParameter(message->index, message->value);
}

int SorvoFilterUi::idle() {
  ports.sendPendingRequest();
  editor.idle();
  return 0;
}
