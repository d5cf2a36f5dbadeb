// Hands a plug-in the MIDI of each block: every event whose frame falls in the
// block, in time order, stamped with its offset in the block (deltaFrames).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vst/vst2_abi.h"
#include "tools/midi_file.h"

class MidiSchedule {
 public:
  // events must be in time order, as readMidiFile gives them.
  explicit MidiSchedule(const std::vector<TimedMidiEvent>& events);

  // The events in [blockStart, blockStart + frames), or null when there are
  // none. Blocks must be asked for in order; events before blockStart that
  // were never asked for are dropped. The list stays valid until the next call.
  VstEvents* eventsForBlock(int64_t blockStart, VstInt32 frames);

 private:
  std::vector<int64_t> frames;
  std::vector<VstMidiEvent> midi;
  std::size_t next = 0;
  // A VstEvents header followed by one pointer per event, as the interface
  // lays it out; max_align_t elements keep it aligned.
  std::vector<std::max_align_t> listStorage;
};
