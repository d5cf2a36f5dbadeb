// The events of one block as a host hands them to process, in the order
// given; the room is reserved up front and what does not fit is refused.
#pragma once

#include <cstddef>
#include <vector>

#include "formats/vst3/abi/vst3_processing.h"
#include "hosts/vst3/host_object.h"

class EventList final : public HostObject<vst3::IEventList> {
 public:
  explicit EventList(std::size_t capacity = 256) { events.reserve(capacity); }
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  int32_t getEventCount() override { return static_cast<int32_t>(events.size()); }
  vst3::tresult getEvent(int32_t index, vst3::Event& event) override;
  vst3::tresult addEvent(vst3::Event& event) override;

  // The host's side: false when there is no room.
  bool add(const vst3::Event& event);
  void clear() { events.clear(); }
  const std::vector<vst3::Event>& all() const { return events; }

  static vst3::Event noteOn(int32_t sampleOffset, int16_t channel, int16_t pitch, float velocity);
  static vst3::Event noteOff(int32_t sampleOffset, int16_t channel, int16_t pitch, float velocity);

 private:
  std::vector<vst3::Event> events;
};
