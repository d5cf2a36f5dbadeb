// MIDI from file to block: the file's tempo map decides the sample frame of an
// event, and the block it falls in gets it at its offset.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"
#include "tools/midi_file.h"
#include "tools/midi_schedule.h"

namespace {

TimedMidiEvent noteOnAt(int64_t frame, unsigned char note) {
  TimedMidiEvent event;
  event.frame = frame;
  event.bytes = {0x90, note, 100};
  event.size = 3;
  return event;
}

struct Delivered {
  int64_t offset;
  int note;
};

std::vector<Delivered> delivered(std::span<const TimedMidiEvent> events, int64_t blockStart) {
  std::vector<Delivered> out;
  for (const TimedMidiEvent& event : events) out.push_back({event.frame - blockStart, event.bytes[1]});
  return out;
}

bool operator==(const Delivered& a, const Delivered& b) {
  return a.offset == b.offset && a.note == b.note;
}

TEST(MidiSchedule, EachEventReachesTheBlockItFallsInWithItsOffset) {
  MidiSchedule schedule({noteOnAt(0, 60), noteOnAt(511, 61), noteOnAt(512, 62),
                         noteOnAt(1000, 63), noteOnAt(1000, 64), noteOnAt(5000, 65)});
  EXPECT_EQ(delivered(schedule.eventsForBlock(0, 512), 0),
            (std::vector<Delivered>{{0, 60}, {511, 61}}));
  EXPECT_EQ(delivered(schedule.eventsForBlock(512, 512), 512),
            (std::vector<Delivered>{{0, 62}, {488, 63}, {488, 64}}));
  EXPECT_TRUE(schedule.eventsForBlock(1024, 512).empty());
  // A short last block takes only what lies inside it.
  EXPECT_TRUE(schedule.eventsForBlock(4608, 300).empty());
  EXPECT_EQ(delivered(schedule.eventsForBlock(4908, 100), 4908), (std::vector<Delivered>{{92, 65}}));
}

TEST(MidiFile, TheTempoMapPlacesEventsAndOnlyChannelMessagesRemain) {
  const ScratchDirectory scratch;
  const std::string path = scratch.path("tempo.mid");
  // 96 ticks per quarter: two beats at 120 BPM (1 s), then 60 BPM.
  writeMidiFile(path, 96, {{0, 500000}, {192, 1000000}},
                {{96, {0x90, 60, 100}},
                 {240, {0xF0, 0x7E, 0x7F, 0xF7}},
                 {288, {0xC0, 5}},
                 {312, {0x80, 60, 0}}});
  const std::vector<TimedMidiEvent> events = readMidiFile(path, 44100.0);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].frame, 22050);  // beat 1 at 120 BPM
  EXPECT_EQ(events[0].size, 3);
  EXPECT_EQ(events[1].frame, 88200);  // 1 s, then one beat at 60 BPM
  EXPECT_EQ(events[1].size, 2);
  EXPECT_EQ(events[1].bytes[0], 0xC0);
  EXPECT_EQ(events[2].frame, 99225);  // 24 more ticks at 60 BPM: 0.25 s
  EXPECT_EQ(events[2].bytes[0], 0x80);
}

}  // namespace
