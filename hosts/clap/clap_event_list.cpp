/*
 * Stores copied events back to back in one block of 8-byte units and keeps their start offsets
 * sorted by time, so an insertion shifts offsets and not records. The callbacks at the end recover
 * the list from ctx and go through the same add and at as the host does.
 */
#include "hosts/clap/clap_event_list.h"

#include <algorithm>
#include <cstring>

ClapEventList::ClapEventList(std::size_t byteCapacity, std::size_t eventCapacity)
    : inputInterface{this, &ClapEventList::sizeOf, &ClapEventList::get},
      outputInterface{this, &ClapEventList::tryPush} {
  // Rounds up to whole units: 20 bytes take 3 units.
  storage.resize((byteCapacity + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  order.reserve(eventCapacity);
}

void ClapEventList::clear() {
  usedUnits = 0;
  order.clear();
}

bool ClapEventList::add(const clap::EventHeader& event) {
  if (event.size < sizeof(clap::EventHeader) || event.size > kLargestEvent) return false;
  const std::size_t units = (event.size + sizeof(uint64_t) - 1) / sizeof(uint64_t);
  // Growing can move the records, so pointers from at or get must not be kept across an add.
  if (usedUnits + units > storage.size())
    storage.resize(std::max(storage.size() * 2, usedUnits + units));
  std::memcpy(storage.data() + usedUnits, &event, event.size);
  // Finds the first later event: time 5 added to 0, 5, 9 goes just before the 9.
  const auto later = std::upper_bound(
      order.begin(), order.end(), event.time, [this](uint32_t time, std::size_t offset) {
        return time < reinterpret_cast<const clap::EventHeader*>(storage.data() + offset)->time;
      });
  order.insert(later, usedUnits);
  usedUnits += units;
  return true;
}

const clap::EventHeader& ClapEventList::at(std::size_t index) const {
  return *reinterpret_cast<const clap::EventHeader*>(storage.data() + order[index]);
}

uint32_t ClapEventList::sizeOf(const clap::InputEvents* list) {
  return static_cast<uint32_t>(static_cast<const ClapEventList*>(list->ctx)->size());
}

const clap::EventHeader* ClapEventList::get(const clap::InputEvents* list, uint32_t index) {
  const auto* events = static_cast<const ClapEventList*>(list->ctx);
  return index < events->size() ? &events->at(index) : nullptr;
}

bool ClapEventList::tryPush(const clap::OutputEvents* list, const clap::EventHeader* event) {
  return event != nullptr && static_cast<ClapEventList*>(list->ctx)->add(*event);
}
