// Hands the effect the MIDI of each block: every event whose frame falls in
// the block, in time order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/midi_file.h"

class MidiSchedule {
 public:
  // events must be in time order, as readMidiFile gives them.
  explicit MidiSchedule(std::vector<TimedMidiEvent> events);

  // The events in [blockStart, blockStart + frames). Blocks must be asked for
  // in order; events before blockStart that were never asked for are dropped.
  std::span<const TimedMidiEvent> eventsForBlock(int64_t blockStart, int frames);

 private:
  std::vector<TimedMidiEvent> events;
  std::size_t next = 0;
};
