/*
 * Searches the generated table from the front, so the first matching id wins.
 */
#include "resources/embedded_resources.h"

#include "resources/embedded_table.h"

const EmbeddedResource* findEmbeddedResource(int32_t id) {
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i)
    if (kEmbeddedResources[i].id == id) return &kEmbeddedResources[i];
  return nullptr;
}
