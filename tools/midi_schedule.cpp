/*
 * Converts the whole event list to VstMidiEvent records up front, then serves it through one
 * forward cursor that every call moves on. The calls refill the same list storage, so nothing is
 * allocated while blocks are processed.
 */
#include "tools/midi_schedule.h"

#include <cstddef>

MidiSchedule::MidiSchedule(const std::vector<TimedMidiEvent>& events) {
  frames.reserve(events.size());
  midi.reserve(events.size());
  for (const TimedMidiEvent& event : events) {
    VstMidiEvent message{};
    message.type = kVstMidiType;
    message.byteSize = sizeof(VstMidiEvent);
    // Rendering a file is not a live performance.
    message.flags = 0;
    for (int i = 0; i < event.size; ++i) {
      message.midiData[i] = static_cast<char>(event.bytes[static_cast<std::size_t>(i)]);
    }
    frames.push_back(event.frame);
    midi.push_back(message);
  }
  // Room for all events falling in one block, plus two pointers, so that even an empty schedule
  // covers the declared record.
  const std::size_t bytes = offsetof(VstEvents, events) + events.size() * sizeof(VstEvent*) +
                            2 * sizeof(VstEvent*);
  listStorage.resize((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
}

VstEvents* MidiSchedule::eventsForBlock(int64_t blockStart, VstInt32 blockFrames) {
  while (next < frames.size() && frames[next] < blockStart) ++next;
  auto* list = reinterpret_cast<VstEvents*>(listStorage.data());
  // The pointer array runs past the two entries the record declares; reach it
  // through the storage rather than through the declared array.
  auto* slots = reinterpret_cast<VstEvent**>(reinterpret_cast<std::byte*>(listStorage.data()) +
                                             offsetof(VstEvents, events));
  VstInt32 count = 0;
  while (next < frames.size() && frames[next] < blockStart + blockFrames) {
    // An event at frame 1030 in a block starting at 1024 gets offset 6.
    midi[next].deltaFrames = static_cast<VstInt32>(frames[next] - blockStart);
    // The slots point into midi, so it must not grow or move after construction.
    slots[count++] = reinterpret_cast<VstEvent*>(&midi[next]);
    ++next;
  }
  if (count == 0) return nullptr;
  list->numEvents = count;
  list->reserved = 0;
  return list;
}
