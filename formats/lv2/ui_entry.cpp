// The UI module's only exported symbol, lv2ui_descriptor, and the C functions
// it lists: each recovers the UI object and forwards; a null handle gets a
// neutral answer.
#include <lv2/ui/ui.h>

#include <cstring>

#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/sorvo_filter_ui.h"

namespace {

SorvoFilterUi* ui(LV2UI_Handle handle) { return static_cast<SorvoFilterUi*>(handle); }

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  return SorvoFilterUi::create(write, controller, widget, features);
}

void cleanup(LV2UI_Handle handle) { delete ui(handle); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
  if (handle) ui(handle)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle handle) { return handle ? ui(handle)->idle() : 1; }

const LV2UI_Idle_Interface kIdleInterface = {idle};

const void* extensionData(const char* uri) {
  if (uri && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdleInterface;
  return nullptr;
}

const LV2UI_Descriptor kDescriptor = {lv2_uris::kUi, instantiate, cleanup, portEvent,
                                      extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
