// A list of CLAP events in time order, which a plug-in reads as its input
// list or writes into as its output list. Events are copied in whole
// (header.size bytes); one added at a time already present goes after the
// events of that time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/clap/abi/events.h"

class ClapEventList {
 public:
  // Room for this many bytes of events and this many events without
  // allocating.
  explicit ClapEventList(std::size_t byteCapacity = 4096, std::size_t eventCapacity = 64);
  ClapEventList(const ClapEventList&) = delete;
  ClapEventList& operator=(const ClapEventList&) = delete;

  void clear();
  // No core event comes near this size; a header that claims more is broken.
  static constexpr uint32_t kLargestEvent = 4096;

  // Allocates only when the list outgrows its room. A header whose size is
  // below a header's or above kLargestEvent is refused.
  bool add(const clap::EventHeader& event);
  template <class Event>
  bool add(const Event& event) {
    return add(event.header);
  }

  std::size_t size() const { return order.size(); }
  const clap::EventHeader& at(std::size_t index) const;
  // The event as its record type; null when its type or size does not match.
  template <class Event>
  const Event* as(std::size_t index, uint16_t type) const {
    const clap::EventHeader& header = at(index);
    if (header.spaceId != clap::kCoreEventSpace || header.type != type ||
        header.size < sizeof(Event))
      return nullptr;
    return reinterpret_cast<const Event*>(&header);
  }

  const clap::InputEvents* input() const { return &inputInterface; }
  const clap::OutputEvents* output() const { return &outputInterface; }

 private:
  static uint32_t sizeOf(const clap::InputEvents* list);
  static const clap::EventHeader* get(const clap::InputEvents* list, uint32_t index);
  static bool tryPush(const clap::OutputEvents* list, const clap::EventHeader* event);

  // 8-byte units keep every record aligned for its doubles and pointers.
  std::vector<uint64_t> storage;
  std::size_t usedUnits = 0;
  // Offsets into storage, in time order.
  std::vector<std::size_t> order;
  clap::InputEvents inputInterface;
  clap::OutputEvents outputInterface;
};
