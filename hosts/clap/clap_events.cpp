/*
 * Builds complete CLAP event records from plain values and returns them by value. The makers share
 * headerOf, which takes the size from the record type; makeTransport also turns beats and seconds
 * into fixed point and raises a flag for each part it fills in.
 */
#include "hosts/clap/clap_events.h"

#include <cmath>

namespace {

// Event must be the record that belongs to type, because its size tells a reader how many bytes to
// copy.
template <class Event>
clap::EventHeader headerOf(uint16_t type, uint32_t time) {
  return {sizeof(Event), time, clap::kCoreEventSpace, type, 0};
}

// Beats and seconds share one fixed-point scale.
static_assert(clap::kBeatTimeFactor == clap::kSecondTimeFactor);
// Rounds to the nearest step, where a plain cast would cut towards zero.
int64_t toFixedPoint(double value) {
  return std::llround(value * static_cast<double>(clap::kBeatTimeFactor));
}

}  // namespace

// The null pointer is CLAP's cookie; without one the plug-in finds the parameter by paramId.
clap::ParamValueEvent makeParamValue(uint32_t time, clap::Id paramId, double value) {
  return {headerOf<clap::ParamValueEvent>(clap::kEventParamValue, time),
          paramId,
          nullptr,
          -1,
          -1,
          -1,
          -1,
          value};
}

clap::NoteEvent makeNote(uint16_t type, uint32_t time, int16_t portIndex, int16_t channel,
                         int16_t key, double velocity) {
  return {headerOf<clap::NoteEvent>(type, time), -1, portIndex, channel, key, velocity};
}

clap::MidiEvent makeMidi(uint32_t time, uint16_t portIndex, uint8_t status, uint8_t data1,
                         uint8_t data2) {
  return {headerOf<clap::MidiEvent>(clap::kEventMidi, time), portIndex, {status, data1, data2}};
}

clap::TransportEvent makeTransport(uint32_t time, const ClapSongPosition& position) {
  // Starts all zero, so a part the position leaves empty reads as zero.
  clap::TransportEvent event{};
  event.header = headerOf<clap::TransportEvent>(clap::kEventTransport, time);
  if (position.playing) event.flags |= clap::kTransportIsPlaying;
  if (position.tempo) {
    event.flags |= clap::kTransportHasTempo;
    event.tempo = *position.tempo;
  }
  if (position.beats) {
    event.flags |= clap::kTransportHasBeatsTimeline;
    event.songPositionBeats = toFixedPoint(*position.beats);
    event.barStart = toFixedPoint(position.barStartBeats);
    event.barNumber = position.barNumber;
  }
  if (position.seconds) {
    event.flags |= clap::kTransportHasSecondsTimeline;
    event.songPositionSeconds = toFixedPoint(*position.seconds);
  }
  if (position.timeSignature) {
    event.flags |= clap::kTransportHasTimeSignature;
    event.timeSignatureNumerator = position.timeSignature->numerator;
    event.timeSignatureDenominator = position.timeSignature->denominator;
  }
  return event;
}
