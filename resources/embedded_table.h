// The table of embedded bitmaps, written at build time by the skin generator.
#pragma once

#include <cstddef>

#include "resources/embedded_resources.h"

extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;
