// The DSP module's only exported symbol, lv2_descriptor, and the C functions
// it lists: each recovers the plug-in object and forwards; a null handle gets
// a neutral answer.
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstring>

#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/sorvo_filter_lv2.h"

namespace {

// The cast is unchecked: the handle must be one that instantiate returned.
SorvoFilterLv2* plugin(LV2_Handle handle) { return static_cast<SorvoFilterLv2*>(handle); }

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) {
  return SorvoFilterLv2::create(rate, features);
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) {
  if (handle) plugin(handle)->connectPort(port, data);
}

void activate(LV2_Handle handle) {
  if (handle) plugin(handle)->activate();
}

void run(LV2_Handle handle, uint32_t frames) {
  if (handle) plugin(handle)->run(frames);
}

// Nothing to undo here; the object stays as it is until the next activate or cleanup.
void deactivate(LV2_Handle) {}

// The host owns the object from instantiate until this call. Deleting null does nothing, so no
// check is needed.
void cleanup(LV2_Handle handle) { delete plugin(handle); }

// The flags and features are ignored; a missing callback is answered with an error before the
// plug-in is reached.
LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                      uint32_t, const LV2_Feature* const*) {
  if (!handle || !store) return LV2_STATE_ERR_UNKNOWN;
  return plugin(handle)->save(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle state, uint32_t, const LV2_Feature* const*) {
  if (!handle || !retrieve) return LV2_STATE_ERR_UNKNOWN;
  return plugin(handle)->restore(retrieve, state);
}

const LV2_State_Interface kStateInterface = {save, restore};

// Compares the text, as the host passes its own copy of the URI. The returned table is static and
// so outlives every instance.
const void* extensionData(const char* uri) {
  if (uri && std::strcmp(uri, LV2_STATE__interface) == 0) return &kStateInterface;
  return nullptr;
}

// Filled by position, so the order must follow LV2_Descriptor.
const LV2_Descriptor kDescriptor = {
    lv2_uris::kPlugin, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData,
};

}  // namespace

// Hosts count up from 0 until they get null, so the null for index 1 ends the listing.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
