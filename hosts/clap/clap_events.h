// The events a host sends, filled in as hosts fill them: core event space,
// the record's own size, wildcards (-1) where the host addresses no voice.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/clap/abi/events.h"

clap::ParamValueEvent makeParamValue(uint32_t time, clap::Id paramId, double value);
// kEventNoteOn, kEventNoteOff or kEventNoteChoke; no note ID.
clap::NoteEvent makeNote(uint16_t type, uint32_t time, int16_t portIndex, int16_t channel,
                         int16_t key, double velocity);
clap::MidiEvent makeMidi(uint32_t time, uint16_t portIndex, uint8_t status, uint8_t data1,
                         uint8_t data2);

struct ClapTimeSignature {
  uint16_t numerator = 4;
  uint16_t denominator = 4;
};

// Where the song stands, as far as the host knows; what it does not know is
// empty and stays unflagged in the transport record.
struct ClapSongPosition {
  bool playing = true;
  std::optional<double> tempo;
  // The beats timeline: the position, the current bar's first beat and the
  // bar's number (0 at position 0) come together.
  std::optional<double> beats;
  double barStartBeats = 0.0;
  int32_t barNumber = 0;
  std::optional<double> seconds;
  std::optional<ClapTimeSignature> timeSignature;
};

// The transport record, flagged by what the position holds.
clap::TransportEvent makeTransport(uint32_t time, const ClapSongPosition& position);
