/*
 * Walks one index forward through the time-ordered events, so a whole render takes a single pass.
 */
#include "tools/midi_schedule.h"

MidiSchedule::MidiSchedule(std::vector<TimedMidiEvent> timed) : events(std::move(timed)) {}

std::span<const TimedMidiEvent> MidiSchedule::eventsForBlock(int64_t blockStart, int frames) {
  while (next < events.size() && events[next].frame < blockStart) ++next;
  const std::size_t first = next;
  while (next < events.size() && events[next].frame < blockStart + frames) ++next;
  // A view into events, valid while the schedule lives.
  return std::span<const TimedMidiEvent>(events).subspan(first, next - first);
}
