// A VstEvents list as hosts hand it to effProcessEvents: the header followed
// by one pointer per event. The record declares two pointers; the list holds
// as many as it is given, and at least two.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "formats/vst2/abi/vst2_abi.h"

class VstEventList {
 public:
  // Room for this many events without allocating.
  explicit VstEventList(std::size_t capacity = 2);

  // Makes room for this many events; allocates only when the list grows.
  void reserve(std::size_t capacity);
  void clear();
  // Allocates when the list outgrows what was reserved.
  void add(VstEvent* event);
  void assign(std::span<VstEvent* const> events);
  std::size_t size() const { return count; }
  // The list, valid until the next change.
  VstEvents* events();

 private:
  VstEvent** slots();

  // max_align_t elements keep the header aligned.
  std::vector<std::max_align_t> storage;
  std::size_t slotCapacity = 0;
  std::size_t count = 0;
};
