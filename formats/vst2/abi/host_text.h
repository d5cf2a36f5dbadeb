// Bounded text copy into buffers a host provides: never writes more than the
// buffer's conventional size and always terminates.
#pragma once

#include <cstddef>
#include <cstring>

inline void copyHostText(char* destination, const char* source, std::size_t capacity) {
  if (destination == nullptr || capacity == 0) return;
  std::size_t length = 0;
  if (source != nullptr) {
    while (length + 1 < capacity && source[length] != '\0') ++length;
    std::memcpy(destination, source, length);
  }
  destination[length] = '\0';
}
