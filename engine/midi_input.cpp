#include "engine/midi_input.h"

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kPitchBend = 0xE0;

constexpr uint8_t kDataEntry = 6;
constexpr uint8_t kRpnLsb = 100;
constexpr uint8_t kRpnMsb = 101;
constexpr uint8_t kResetAllControllers = 121;
constexpr uint8_t kAllNotesOff = 123;

// One position unit is eight octaves, so a semitone is 1/96 (0.010416667) and
// 8192 * 96 = 786432 turns a full bend into the bend range in semitones.
constexpr float kSemitone = 0.010416667f;
constexpr float kBendUnitsPerSemitone = 786432.0f;
constexpr float kVelocityScale = 0.00390625f;
constexpr int kMiddleC = 60;
constexpr int kCentreVelocity = 64;
constexpr int kBendCentre = 8192;

}  // namespace

void MidiInput::handleMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  // The channel is ignored.
  const uint8_t kind = status & 0xF0;
  const uint8_t d1 = data1 & 0x7F;
  const uint8_t d2 = data2 & 0x7F;

  switch (kind) {
    case kControlChange:
      switch (d1) {
        case kDataEntry:
          // Only while RPN 0/0, the pitch-bend range, is selected.
          if (rpnMsb == 0 && rpnLsb == 0) bendScale = static_cast<float>(d2) / kBendUnitsPerSemitone;
          break;
        case kRpnLsb:
          rpnLsb = d2;
          break;
        case kRpnMsb:
          rpnMsb = d2;
          break;
        case kResetAllControllers:
        case kAllNotesOff:
          midiFreqOffset = 0.0f;
          midiNoteOffset = 0.0f;
          midiBendOffset = 0.0f;
          midiVelocOffset = 0.0f;
          break;
        default:
          break;
      }
      break;
    case kPitchBend:
      if (midiTrackOn) {
        int bend = d1 + 128 * d2 - kBendCentre;
        // The top is one short of the bottom's 8192; full bend is made symmetric.
        if (bend == kBendCentre - 1) bend = kBendCentre;
        const float bendOffset = static_cast<float>(bend) * bendScale;
        midiBendOffset = bendOffset;
        midiFreqOffset = bendOffset + midiNoteOffset.load() + midiVelocOffset.load();
      }
      break;
    case kNoteOn:
      // A note-on with velocity 0 is a note-off; releases change nothing, so a
      // note's pitch and velocity stay in force after it.
      if (d2 == 0) break;
      midiTriggerPending = midiTrigOn.load();
      if (midiTrackOn) midiNoteOffset = static_cast<float>(d1 - kMiddleC) * kSemitone;
      if (midiVelocOn) midiVelocOffset = static_cast<float>(d2 - kCentreVelocity) * kVelocityScale;
      midiFreqOffset = midiNoteOffset.load() + midiBendOffset.load() + midiVelocOffset.load();
      break;
    default:
      break;
  }
}

void MidiInput::setTrig(bool on) {
  midiTrigOn = on;
  if (!on) midiTriggerPending = false;
}

void MidiInput::setTrack(bool on) {
  midiTrackOn = on;
  if (on) return;
  midiFreqOffset = 0.0f;
  midiNoteOffset = 0.0f;
  midiBendOffset = 0.0f;
}

void MidiInput::setVeloc(bool on) {
  midiVelocOn = on;
  if (on) return;
  midiVelocOffset = 0.0f;
  midiFreqOffset = midiNoteOffset.load() + midiBendOffset.load();
}
