/*
 * Keeps a VstEvents record of variable length in one block of aligned units, header first and
 * event pointers behind it; events() fills in the header when the list is handed out.
 */
#include "hosts/vst2/vst_event_list.h"

#include <algorithm>

namespace {

std::size_t wordsFor(std::size_t slots) {
  // Adding one byte less than a unit rounds up: 40 bytes in units of 16 give 55 / 16 = 3.
  const std::size_t bytes = offsetof(VstEvents, events) + std::max<std::size_t>(slots, 2) * sizeof(VstEvent*);
  return (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
}

}  // namespace

VstEventList::VstEventList(std::size_t capacity) { reserve(capacity); }

void VstEventList::reserve(std::size_t capacity) {
  // The storage test makes a first call with capacity 0 still allocate, as the header needs room
  // even without events.
  if (capacity <= slotCapacity && !storage.empty()) return;
  storage.resize(wordsFor(capacity));
  slotCapacity = std::max<std::size_t>(capacity, 2);
}

void VstEventList::clear() { count = 0; }

void VstEventList::add(VstEvent* event) {
  // Capacity is at least 2 after construction, so doubling always gains room: 2, 4, 8.
  if (count == slotCapacity) reserve(2 * slotCapacity);
  slots()[count++] = event;
}

void VstEventList::assign(std::span<VstEvent* const> events) {
  reserve(events.size());
  count = 0;
  for (VstEvent* event : events) slots()[count++] = event;
}

VstEvents* VstEventList::events() {
  auto* list = reinterpret_cast<VstEvents*>(storage.data());
  list->numEvents = static_cast<VstInt32>(count);
  list->reserved = 0;
  return list;
}

// The pointer array runs past the two entries the record declares; it is
// reached through the storage rather than through the declared array.
VstEvent** VstEventList::slots() {
  return reinterpret_cast<VstEvent**>(reinterpret_cast<std::byte*>(storage.data()) +
                                      offsetof(VstEvents, events));
}
