// The events a host sends, filled in as hosts fill them: core event space,
// the record's own size, wildcards (-1) where the host addresses no voice.
#pragma once

#include <cstdint>

#include "formats/clap/abi/events.h"

clap::ParamValueEvent makeParamValue(uint32_t time, clap::Id paramId, double value);
// kEventNoteOn, kEventNoteOff or kEventNoteChoke; no note ID.
clap::NoteEvent makeNote(uint16_t type, uint32_t time, int16_t portIndex, int16_t channel,
                         int16_t key, double velocity);
clap::MidiEvent makeMidi(uint32_t time, uint16_t portIndex, uint8_t status, uint8_t data1,
                         uint8_t data2);

// A playing or stopped song position in musical terms, for the transport
// record.
struct ClapSongPosition {
  double tempo = 120.0;
  double beats = 0.0;
  double seconds = 0.0;
  double barStartBeats = 0.0;
  int32_t barNumber = 0;
  uint16_t timeSignatureNumerator = 4;
  uint16_t timeSignatureDenominator = 4;
  bool playing = true;
};

// Tempo, both timelines and the time signature, flagged as present.
clap::TransportEvent makeTransport(uint32_t time, const ClapSongPosition& position);
