/*
 * Keeps a block's events in a vector that never grows past its reserved capacity. The plug-in's
 * addEvent and the host's add share the same refusal when it is full.
 */
#include "hosts/vst3/event_list.h"

vst3::tresult EventList::getEvent(int32_t index, vst3::Event& event) {
  // The sign is tested first, since the cast would make a negative index huge.
  if (index < 0 || static_cast<std::size_t>(index) >= events.size()) return vst3::kInvalidArgument;
  event = events[static_cast<std::size_t>(index)];
  return vst3::kResultOk;
}

vst3::tresult EventList::addEvent(vst3::Event& event) {
  return add(event) ? vst3::kResultOk : vst3::kOutOfMemory;
}

bool EventList::add(const vst3::Event& event) {
  // Refusing at capacity keeps push_back from reallocating, so adding an event allocates no
  // memory.
  if (events.size() == events.capacity()) return false;
  events.push_back(event);
  return true;
}

vst3::Event EventList::noteOn(int32_t sampleOffset, int16_t channel, int16_t pitch,
                              float velocity) {
  vst3::Event event{};
  event.sampleOffset = sampleOffset;
  event.type = vst3::Event::kNoteOnEvent;
  // Velocity is the fourth value here but the third in noteOff; the two records order their fields
  // differently.
  event.noteOn = {channel, pitch, 0.0f, velocity, 0, -1};
  return event;
}

vst3::Event EventList::noteOff(int32_t sampleOffset, int16_t channel, int16_t pitch,
                               float velocity) {
  vst3::Event event{};
  event.sampleOffset = sampleOffset;
  event.type = vst3::Event::kNoteOffEvent;
  event.noteOff = {channel, pitch, velocity, -1, 0.0f};
  return event;
}
