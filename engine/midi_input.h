// MIDI state of the engine: the three MIDI switches, a pending note trigger and
// the note, bend and velocity offsets of the filter position.
#pragma once

#include <cstdint>

#include "engine/relaxed.h"

struct MidiInput {
  // Written by the parameter model and by MIDI on the audio thread.
  Relaxed<bool> midiTrigOn{false};
  Relaxed<bool> midiTrackOn{false};
  Relaxed<bool> midiVelocOn{false};
  Relaxed<bool> midiTriggerPending{false};
  Relaxed<float> midiNoteOffset{0.0f};
  Relaxed<float> midiBendOffset{0.0f};
  Relaxed<float> midiVelocOffset{0.0f};
  Relaxed<float> midiFreqOffset{0.0f};
  // Audio thread only.
  float bendScale = 2.0f / 786432.0f;
  uint8_t rpnMsb = 255;
  uint8_t rpnLsb = 255;

  // One MIDI message (status byte with channel, two data bytes). Audio thread.
  void handleMessage(uint8_t status, uint8_t data1, uint8_t data2);

  // The Midi Trig, Midi Track and Midi Veloc switches; any thread that changes
  // a parameter. Trig off drops a pending note trigger. Track off removes the
  // whole shift, velocity part included; that part comes back with the next
  // note if Veloc is on. Veloc off removes the velocity part alone.
  void setTrig(bool on);
  void setTrack(bool on);
  void setVeloc(bool on);
};

// A MIDI message at a frame within a block (SorvoEngine::processReplacing).
struct TimedMidiMessage {
  int32_t frame;
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
};
