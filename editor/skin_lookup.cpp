/*
 * Hands CBitmap a lookup that finds embedded PNG data by number and answers an unknown one with an
 * empty CResourceData.
 */
#include "editor/skin_lookup.h"

#include "gui/cbitmap.h"
#include "resources/embedded_resources.h"

namespace {

CResourceData findSkinBitmap(int32_t id) {
  const EmbeddedResource* resource = findEmbeddedResource(id);
  if (resource == nullptr) return {};
  return {resource->png, resource->size};
}

}  // namespace

void useEmbeddedSkin() { CBitmap::setResourceLookup(findSkinBitmap); }
