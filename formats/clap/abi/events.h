// Timed events in and out of a process call: the common header, the event
// kinds this project exchanges, and the two list interfaces. Every event is
// one contiguous record of header.size bytes that may be copied with memcpy.
// Beat and second positions are fixed-point numbers with 31 fractional bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap {

using Id = uint32_t;
inline constexpr Id kInvalidId = UINT32_MAX;

using BeatTime = int64_t;
using SecondTime = int64_t;
inline constexpr int64_t kBeatTimeFactor = int64_t{1} << 31;
inline constexpr int64_t kSecondTimeFactor = int64_t{1} << 31;

struct EventHeader {
  // The whole record's size, this header included.
  uint32_t size;
  // Frame offset within the block.
  uint32_t time;
  uint16_t spaceId;
  uint16_t type;
  uint32_t flags;
};

// The types below belong to this space; other spaces are for extensions.
inline constexpr uint16_t kCoreEventSpace = 0;

enum EventFlags : uint32_t {
  // Played or turned live by a person.
  kEventIsLive = 1u << 0,
  // Not to be recorded as automation (a parameter moved by MIDI, say).
  kEventDontRecord = 1u << 1,
};

enum EventType : uint16_t {
  kEventNoteOn = 0,
  kEventNoteOff = 1,
  kEventNoteChoke = 2,
  kEventNoteEnd = 3,
  kEventParamValue = 5,
  kEventParamMod = 6,
  kEventParamGestureBegin = 7,
  kEventParamGestureEnd = 8,
  kEventTransport = 9,
  kEventMidi = 10,
};

// Note on, off, choke and end. -1 in port, channel, key or note ID matches
// any (never in a note on); a note on's velocity 0 is still a note on.
struct NoteEvent {
  EventHeader header;
  int32_t noteId;
  int16_t portIndex;
  int16_t channel;  // 0..15
  int16_t key;      // 0..127, 60 is middle C
  double velocity;  // 0..1
};

// A parameter's new plain value; the cookie is the one ParamInfo gave, or null.
struct ParamValueEvent {
  EventHeader header;
  Id paramId;
  void* cookie;
  int32_t noteId;
  int16_t portIndex;
  int16_t channel;
  int16_t key;
  double value;
};

// An offset added to the value, in plain units.
struct ParamModEvent {
  EventHeader header;
  Id paramId;
  void* cookie;
  int32_t noteId;
  int16_t portIndex;
  int16_t channel;
  int16_t key;
  double amount;
};

// The user grabs (begin) or lets go of (end) a parameter's control.
struct ParamGestureEvent {
  EventHeader header;
  Id paramId;
};

enum TransportFlags : uint32_t {
  kTransportHasTempo = 1u << 0,
  kTransportHasBeatsTimeline = 1u << 1,
  kTransportHasSecondsTimeline = 1u << 2,
  kTransportHasTimeSignature = 1u << 3,
  kTransportIsPlaying = 1u << 4,
  kTransportIsRecording = 1u << 5,
  kTransportIsLoopActive = 1u << 6,
  kTransportIsWithinPreRoll = 1u << 7,
};

// The song position and tempo at the block start (Process::transport) or,
// as an event, from its offset on. Fields count only where the flags say so.
struct TransportEvent {
  EventHeader header;
  uint32_t flags;
  BeatTime songPositionBeats;
  SecondTime songPositionSeconds;
  double tempo;           // beats per minute
  double tempoIncrement;  // per frame, until the next transport event
  BeatTime loopStartBeats;
  BeatTime loopEndBeats;
  SecondTime loopStartSeconds;
  SecondTime loopEndSeconds;
  BeatTime barStart;  // the current bar's first beat
  int32_t barNumber;  // 0 for the bar at song position 0
  uint16_t timeSignatureNumerator;
  uint16_t timeSignatureDenominator;
};

// One MIDI 1.0 channel message.
struct MidiEvent {
  EventHeader header;
  uint16_t portIndex;
  uint8_t data[3];
};

// What a process or flush call reads, sorted by time. The events belong to
// the list.
struct InputEvents {
  void* ctx;
  uint32_t (*size)(const InputEvents* list);
  const EventHeader* (*get)(const InputEvents* list, uint32_t index);
};

// Where a process or flush call writes, in time order. The list copies the
// event; false when it could not keep it.
struct OutputEvents {
  void* ctx;
  bool (*tryPush)(const OutputEvents* list, const EventHeader* event);
};

static_assert(sizeof(EventHeader) == 16);
static_assert(offsetof(EventHeader, time) == 4);
static_assert(offsetof(EventHeader, spaceId) == 8);
static_assert(offsetof(EventHeader, type) == 10);
static_assert(offsetof(EventHeader, flags) == 12);

static_assert(sizeof(NoteEvent) == 40);
static_assert(offsetof(NoteEvent, noteId) == 16);
static_assert(offsetof(NoteEvent, portIndex) == 20);
static_assert(offsetof(NoteEvent, channel) == 22);
static_assert(offsetof(NoteEvent, key) == 24);
static_assert(offsetof(NoteEvent, velocity) == 32);

static_assert(sizeof(ParamValueEvent) == 56);
static_assert(offsetof(ParamValueEvent, paramId) == 16);
static_assert(offsetof(ParamValueEvent, cookie) == 24);
static_assert(offsetof(ParamValueEvent, noteId) == 32);
static_assert(offsetof(ParamValueEvent, portIndex) == 36);
static_assert(offsetof(ParamValueEvent, channel) == 38);
static_assert(offsetof(ParamValueEvent, key) == 40);
static_assert(offsetof(ParamValueEvent, value) == 48);
static_assert(sizeof(ParamModEvent) == 56);
static_assert(offsetof(ParamModEvent, amount) == 48);
static_assert(sizeof(ParamGestureEvent) == 20);
static_assert(offsetof(ParamGestureEvent, paramId) == 16);

static_assert(sizeof(TransportEvent) == 104);
static_assert(offsetof(TransportEvent, flags) == 16);
static_assert(offsetof(TransportEvent, songPositionBeats) == 24);
static_assert(offsetof(TransportEvent, songPositionSeconds) == 32);
static_assert(offsetof(TransportEvent, tempo) == 40);
static_assert(offsetof(TransportEvent, tempoIncrement) == 48);
static_assert(offsetof(TransportEvent, loopStartBeats) == 56);
static_assert(offsetof(TransportEvent, loopEndSeconds) == 80);
static_assert(offsetof(TransportEvent, barStart) == 88);
static_assert(offsetof(TransportEvent, barNumber) == 96);
static_assert(offsetof(TransportEvent, timeSignatureNumerator) == 100);
static_assert(offsetof(TransportEvent, timeSignatureDenominator) == 102);

static_assert(sizeof(MidiEvent) == 24);
static_assert(offsetof(MidiEvent, portIndex) == 16);
static_assert(offsetof(MidiEvent, data) == 18);

static_assert(sizeof(InputEvents) == 24);
static_assert(offsetof(InputEvents, size) == 8);
static_assert(offsetof(InputEvents, get) == 16);
static_assert(sizeof(OutputEvents) == 16);
static_assert(offsetof(OutputEvents, tryPush) == 8);

static_assert(kBeatTimeFactor == 2147483648 && kSecondTimeFactor == 2147483648);

}  // namespace clap
