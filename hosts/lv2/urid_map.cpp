/*
 * Numbers URIs in order of first sight and turns the numbers back into text; the captureless
 * lambdas serve as C callbacks that recover the map from their handle.
 */
#include "hosts/lv2/urid_map.h"

UridMap::UridMap()
    : mapData{this,
              [](LV2_URID_Map_Handle handle, const char* uri) {
                return static_cast<UridMap*>(handle)->map(uri);
              }},
      unmapData{this,
                [](LV2_URID_Unmap_Handle handle, LV2_URID id) {
                  return static_cast<const UridMap*>(handle)->unmap(id);
                }},
      mapEntry{LV2_URID__map, &mapData},
      unmapEntry{LV2_URID__unmap, &unmapData} {}

LV2_URID UridMap::map(const char* uri) {
  if (uri == nullptr) return 0;
  const auto found = ids.find(uri);
  if (found != ids.end()) return found->second;
  uris.emplace_back(uri);
  // Taken after the append, so the first URI gets 1 and sits at uris[0].
  const auto id = static_cast<LV2_URID>(uris.size());
  ids.emplace(uri, id);
  return id;
}

const char* UridMap::unmap(LV2_URID id) const {
  return (id >= 1 && id <= uris.size()) ? uris[id - 1].c_str() : nullptr;
}
