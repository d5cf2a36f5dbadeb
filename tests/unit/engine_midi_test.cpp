// The MIDI table: notes, velocity, pitch bend, the bend-range RPN and the
// controllers that clear the offsets.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/midi_input.h"

namespace {

// One raw MIDI message. The low four bits of the status byte are the channel, so 0x90 and 0x9F in
// the table are both note-ons.
struct Message {
  uint8_t status, data1, data2;
};

// Set before the first message of a row. A row with a switch off checks that the matching message
// then leaves its offset at zero.
struct Switches {
  bool trig, track, veloc;
};

// State after the last message of a row. freq is the sum of note, bend and veloc, and pending
// tells whether a trigger is waiting.
struct Expected {
  float note, bend, veloc, freq;
  bool pending;
};

struct MidiCase {
  const char* name;
  Switches switches;
  std::vector<Message> messages;
  Expected expected;
};

// Offsets count an octave as 1/8, so a semitone is 1/96 and note 72, twelve above the neutral note
// 60, gives 12/96 = 0.125.
constexpr float kSemitone = 1.0f / 96.0f;

TEST(MidiInput, MessageTable) {
  const float twoSemitones = 2.0f * kSemitone;
  // Velocity counts from 64 in steps of 1/256, so 127 gives 63/256 = 0.24609375. Bend bytes come
  // low seven bits first: {0, 64} is the centre, 64 * 128 = 8192. Full bend must reach the whole
  // range both ways.
  const MidiCase cases[] = {
      {"note 72 shifts an octave up", {false, true, false}, {{0x90, 72, 100}},
       {0.125f, 0.0f, 0.0f, 0.125f, false}},
      {"note 48 an octave down", {false, true, false}, {{0x90, 48, 100}},
       {-0.125f, 0.0f, 0.0f, -0.125f, false}},
      {"velocity 127", {false, false, true}, {{0x90, 60, 127}},
       {0.0f, 0.0f, 0.24609375f, 0.24609375f, false}},
      {"velocity 64 adds nothing", {false, false, true}, {{0x90, 60, 64}},
       {0.0f, 0.0f, 0.0f, 0.0f, false}},
      {"note triggers with Midi Trig", {true, false, false}, {{0x90, 60, 1}},
       {0.0f, 0.0f, 0.0f, 0.0f, true}},
      {"any channel", {true, true, false}, {{0x9F, 84, 1}}, {0.25f, 0.0f, 0.0f, 0.25f, true}},
      {"data bytes lose the top bit", {false, true, false}, {{0x90, 0x80 | 72, 0x80 | 100}},
       {0.125f, 0.0f, 0.0f, 0.125f, false}},
      {"velocity 0 changes nothing", {true, true, true}, {{0x90, 72, 0}},
       {0.0f, 0.0f, 0.0f, 0.0f, false}},
      {"note off changes nothing", {true, true, true}, {{0x80, 72, 100}},
       {0.0f, 0.0f, 0.0f, 0.0f, false}},
      {"full bend up", {false, true, false}, {{0xE0, 127, 127}},
       {0.0f, twoSemitones, 0.0f, twoSemitones, false}},
      {"full bend down", {false, true, false}, {{0xE0, 0, 0}},
       {0.0f, -twoSemitones, 0.0f, -twoSemitones, false}},
      {"bend centre", {false, true, false}, {{0xE0, 0, 64}}, {0.0f, 0.0f, 0.0f, 0.0f, false}},
      {"bend without Midi Track", {false, false, false}, {{0xE0, 127, 127}},
       {0.0f, 0.0f, 0.0f, 0.0f, false}},
      {"bend range RPN to 12 semitones", {false, true, false},
       {{0xB0, 101, 0}, {0xB0, 100, 0}, {0xB0, 6, 12}, {0xE0, 127, 127}},
       {0.0f, 0.125f, 0.0f, 0.125f, false}},
      {"data entry without the RPN", {false, true, false}, {{0xB0, 6, 12}, {0xE0, 127, 127}},
       {0.0f, twoSemitones, 0.0f, twoSemitones, false}},
      {"data entry for another RPN", {false, true, false},
       {{0xB0, 101, 0}, {0xB0, 100, 1}, {0xB0, 6, 12}, {0xE0, 127, 127}},
       {0.0f, twoSemitones, 0.0f, twoSemitones, false}},
      {"offsets add up", {false, true, true}, {{0x90, 72, 127}, {0xE0, 0, 0}},
       {0.125f, -twoSemitones, 0.24609375f, -twoSemitones + 0.125f + 0.24609375f, false}},
      {"controller 121 clears", {false, true, true}, {{0x90, 72, 127}, {0xE0, 0, 0}, {0xB0, 121, 0}},
       {0.0f, 0.0f, 0.0f, 0.0f, false}},
      {"controller 123 clears", {false, true, true}, {{0x92, 72, 127}, {0xB3, 123, 0}},
       {0.0f, 0.0f, 0.0f, 0.0f, false}},
      {"other controllers are ignored", {false, true, true}, {{0x90, 72, 127}, {0xB0, 7, 0}},
       {0.125f, 0.0f, 0.24609375f, 0.125f + 0.24609375f, false}},
      {"release keeps pitch and velocity", {false, true, true}, {{0x90, 72, 127}, {0x90, 72, 0}},
       {0.125f, 0.0f, 0.24609375f, 0.125f + 0.24609375f, false}},
  };
  for (const MidiCase& c : cases) {
    // A new object for each row, because a bend range or a selected RPN left by one row would
    // change the bends of the next.
    MidiInput midi;
    midi.setTrig(c.switches.trig);
    midi.setTrack(c.switches.track);
    midi.setVeloc(c.switches.veloc);
    // Order matters: the range RPN has to be selected (101, then 100) and filled (6) before the
    // bend it is to scale.
    for (const Message& m : c.messages) midi.handleMessage(m.status, m.data1, m.data2);
    EXPECT_FLOAT_EQ(midi.midiNoteOffset.load(), c.expected.note) << c.name;
    EXPECT_FLOAT_EQ(midi.midiBendOffset.load(), c.expected.bend) << c.name;
    EXPECT_FLOAT_EQ(midi.midiVelocOffset.load(), c.expected.veloc) << c.name;
    EXPECT_FLOAT_EQ(midi.midiFreqOffset.load(), c.expected.freq) << c.name;
    EXPECT_EQ(midi.midiTriggerPending.load(), c.expected.pending) << c.name;
  }
}

TEST(MidiInput, BendScaleFromTheRangeRpn) {
  MidiInput midi;
  // The divisor is 96 * 8192, so a full bend of 8192 steps times 2/786432 gives 2/96, the default
  // range of two semitones.
  EXPECT_EQ(midi.bendScale, 2.0f / 786432.0f);
  midi.handleMessage(0xB0, 101, 0);
  midi.handleMessage(0xB0, 100, 0);
  midi.handleMessage(0xB0, 6, 12);
  EXPECT_EQ(midi.bendScale, 12.0f / 786432.0f);
  // Data entry leaves the RPN selected, so another controller 6 message would still address the
  // bend range.
  EXPECT_EQ(midi.rpnMsb, 0);
  EXPECT_EQ(midi.rpnLsb, 0);
}

}  // namespace
