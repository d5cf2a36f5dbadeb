// The processing side of a VST 3 plug-in: the component with its buses and
// state, the audio processor with its set-up and the record of one process
// call, host time, parameter changes with sample offsets and note events.
#pragma once

#include "formats/vst3/abi/vst3_factory.h"

namespace vst3 {

using ParamID = uint32_t;
using ParamValue = double;
using SpeakerArrangement = uint64_t;

// The largest uint32_t value is reserved as the "no parameter" mark, so a real parameter must
// never be given this id.
constexpr ParamID kNoParamId = 0xFFFFFFFF;

// These enums are unscoped, so their enumerators land directly in namespace vst3 and must not
// clash with others there. The interface methods and records carry the values as plain int32_t.
enum MediaType : int32_t { kAudio = 0, kEvent = 1 };
enum BusDirection : int32_t { kInput = 0, kOutput = 1 };
enum BusType : int32_t { kMain = 0, kAux = 1 };
enum IoMode : int32_t { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

namespace speaker {
// One bit per speaker. The shifts are done in 32-bit unsigned arithmetic, so a speaker at bit 32
// or above would need a 64-bit literal.
constexpr SpeakerArrangement kLeft = 1u << 0;
constexpr SpeakerArrangement kRight = 1u << 1;
constexpr SpeakerArrangement kMonoSpeaker = 1u << 19;
}  // namespace speaker
constexpr SpeakerArrangement kArrangementEmpty = 0;
constexpr SpeakerArrangement kArrangementMono = speaker::kMonoSpeaker;
// The set bits give the channel count: stereo is 1 | 2 = 3, two bits and so two channels. Mono is
// a bit of its own, not the left speaker alone.
constexpr SpeakerArrangement kArrangementStereo = speaker::kLeft | speaker::kRight;

struct BusInfo {
  enum Flags : uint32_t { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };

  int32_t mediaType;
  int32_t direction;
  int32_t channelCount;
  String128 name;
  int32_t busType;
  uint32_t flags;
};

struct RoutingInfo {
  int32_t mediaType;
  int32_t busIndex;
  int32_t channel;
};

// PClassInfo2::classFlags of an audio effect class.
enum ComponentFlags : uint32_t { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

class IComponent : public IPluginBase {
 public:
  // The edit controller's class id into 16 bytes, when it is a class of its own.
  virtual tresult getControllerClassId(char* classId) = 0;
  virtual tresult setIoMode(int32_t mode) = 0;
  virtual int32_t getBusCount(int32_t type, int32_t direction) = 0;
  virtual tresult getBusInfo(int32_t type, int32_t direction, int32_t index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& in, RoutingInfo& out) = 0;
  virtual tresult activateBus(int32_t type, int32_t direction, int32_t index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;

  // Hides the iid inherited from the base. If it were left out, IComponent::iid would still
  // compile but name IPluginBase's identifier, and queries would match the wrong interface.
  static constexpr Uid iid = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

 protected:
  // Repeated in each interface because an implicitly declared destructor would be public again and
  // let delete through an interface pointer compile.
  ~IComponent() = default;
};

// The most significant byte of each word comes first on Linux.
static_assert(IComponent::iid.bytes[0] == static_cast<char>(0xE8) &&
              IComponent::iid.bytes[3] == 0x31 && IComponent::iid.bytes[4] == static_cast<char>(0xF2));

enum SymbolicSampleSize : int32_t { kSample32 = 0, kSample64 = 1 };
enum ProcessMode : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  // The upper bound for ProcessData::numSamples, so working buffers can be sized before processing
  // starts; single blocks may be shorter.
  int32_t maxSamplesPerBlock;
  double sampleRate;
};

struct AudioBusBuffers {
  int32_t numChannels;
  // Bit c set: channel c is all zeros (input: as delivered; output: as made).
  uint64_t silenceFlags;
  // Both pointers share the same 8 bytes; symbolicSampleSize in ProcessData tells which one is
  // meant. Either way it leads to an array of numChannels channel pointers.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

struct FrameRate {
  uint32_t framesPerSecond;
  uint32_t flags;
};

struct Chord {
  uint8_t keyNote;
  uint8_t rootNote;
  int16_t chordMask;
};

// Host time for the first frame of the block; a field counts only when its
// flag is in `state`.
struct ProcessContext {
  // The first three flags report what the transport is doing; the Valid flags say which fields may
  // be read. With state 0x402 (2 + 0x400) the transport is playing and tempo holds, but the time
  // signature must not be used.
  enum State : uint32_t {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18,
  };

  uint32_t state;
  // Neither this nor projectTimeSamples has a flag in State.
  double sampleRate;
  int64_t projectTimeSamples;
  int64_t systemTime;
  int64_t continousTimeSamples;
  // In quarter notes.
  double projectTimeMusic;
  // The last bar start's position, in quarter notes.
  double barPositionMusic;
  // Both cycle bounds are in quarter notes and depend on kCycleValid; kCycleActive tells only
  // whether looping is on.
  double cycleStartMusic;
  double cycleEndMusic;
  // In quarter notes per minute: at 120 and a sample rate of 48000, a quarter note lasts 60 / 120
  // * 48000 = 24000 samples.
  double tempo;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  Chord chord;
  int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  // Distance to the nearest MIDI clock, of which there are 24 to the quarter note: 1000 samples
  // apart at tempo 120 and 48000 Hz. It can be negative.
  int32_t samplesToNextClock;
};

// The changes of one parameter within a block, ordered by sample offset.
class IParamValueQueue : public FUnknown {
 public:
  virtual ParamID getParameterId() = 0;
  virtual int32_t getPointCount() = 0;
  // Valid indices run from 0 to getPointCount() - 1. sampleOffset counts from the block's first
  // frame, and value is normalized to 0..1, not in the parameter's plain units.
  virtual tresult getPoint(int32_t index, int32_t& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32_t sampleOffset, ParamValue value, int32_t& index) = 0;

  static constexpr Uid iid = makeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

 protected:
  ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
 public:
  // Counts the queues in this block, unlike IEditController's method of the same name, which
  // counts the plug-in's parameters.
  virtual int32_t getParameterCount() = 0;
  // index is a position among the queues, not a parameter id; ask the queue's getParameterId()
  // which parameter it belongs to.
  virtual IParamValueQueue* getParameterData(int32_t index) = 0;
  // The queue of `id`, made when there is none yet; index receives its place.
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32_t& index) = 0;

  static constexpr Uid iid = makeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

 protected:
  ~IParameterChanges() = default;
};

struct NoteOnEvent {
  int16_t channel;
  int16_t pitch;
  float tuning;
  // 0..1.
  float velocity;
  int32_t length;
  // -1 when the host gives no id; notes are then matched by channel and pitch.
  int32_t noteId;
};

// The order of fields differs from NoteOnEvent: velocity sits at offset 4 here and at 8 there, so
// the two records can't be read through each other.
struct NoteOffEvent {
  int16_t channel;
  int16_t pitch;
  float velocity;
  int32_t noteId;
  float tuning;
};

struct DataEvent {
  enum DataType : uint32_t { kMidiSysEx = 0 };

  uint32_t size;
  uint32_t type;
  // The event only points at the data, which belongs to the sender; copy the bytes to keep them
  // beyond the process call.
  const uint8_t* bytes;
};

struct PolyPressureEvent {
  int16_t channel;
  int16_t pitch;
  float pressure;
  int32_t noteId;
};

// MIDI controller output of a plug-in that maps controllers to parameters.
struct LegacyMidiCcOutEvent {
  // Unsigned, since kAfterTouch (128) and kPitchBend (129) would not fit an int8_t.
  uint8_t controlNumber;
  int8_t channel;
  int8_t value;
  int8_t value2;
};

struct Event {
  enum Flags : uint16_t { kIsLive = 1 << 0 };
  enum Type : uint16_t {
    kNoteOnEvent = 0,
    kNoteOffEvent = 1,
    kDataEvent = 2,
    kPolyPressureEvent = 3,
    kNoteExpressionValueEvent = 4,
    kNoteExpressionTextEvent = 5,
    kChordEvent = 6,
    kScaleEvent = 7,
    kLegacyMidiCcOutEvent = 65535,
  };

  int32_t busIndex;
  int32_t sampleOffset;
  double ppqPosition;
  uint16_t flags;
  // Selects the union member below, so test it before reading any of them. It holds a Type value,
  // and 65535 is the largest it can carry.
  uint16_t type;
  // The note-expression, chord and scale records share this space; none is
  // larger than a note-on, and the pointers give it 8-byte alignment.
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    LegacyMidiCcOutEvent midiCcOut;
  };
};

class IEventList : public FUnknown {
 public:
  virtual int32_t getEventCount() = 0;
  virtual tresult getEvent(int32_t index, Event& event) = 0;
  virtual tresult addEvent(Event& event) = 0;

  static constexpr Uid iid = makeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

 protected:
  ~IEventList() = default;
};

// Borrowed for one process call: the buffers, lists and context it points to must not be kept
// afterwards.
struct ProcessData {
  int32_t processMode;
  int32_t symbolicSampleSize;
  // 0: only the parameter changes are taken in.
  int32_t numSamples;
  // Counts buses, not channels. A stereo effect with one input bus sees numInputs 1 and
  // inputs[0].numChannels 2, and reads frame s of channel c at inputs[0].channelBuffers32[c][s].
  int32_t numInputs;
  int32_t numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // Null when the host gives no time.
  ProcessContext* processContext;
};

constexpr uint32_t kNoTail = 0;

class IAudioProcessor : public FUnknown {
 public:
  // Each array holds one arrangement per bus. A processor that can't take the proposal answers
  // kResultFalse, and the host can then ask getBusArrangement what is in force.
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32_t inputCount,
                                     SpeakerArrangement* outputs, int32_t outputCount) = 0;
  virtual tresult getBusArrangement(int32_t direction, int32_t index,
                                    SpeakerArrangement& arrangement) = 0;
  // Compare the answer with kResultTrue: success is 0 and kResultFalse is 1, so using it directly
  // as a condition would turn the meaning round.
  virtual tresult canProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual uint32_t getLatencySamples() = 0;
  // Called while the component is inactive. The host then calls IComponent::setActive(1),
  // setProcessing(1) and process for each block, and undoes the two switches in reverse order.
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  // Runs on the audio thread in real-time use, so it must not block or allocate memory.
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32_t getTailSamples() = 0;

  static constexpr Uid iid = makeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

 protected:
  ~IAudioProcessor() = default;
};

// What of the process context a processor reads, so that a host may leave
// the rest out.
class IProcessContextRequirements : public FUnknown {
 public:
  // The bit positions are not those of ProcessContext::State: tempo is bit 6 here but bit 10
  // there. A processor reading tempo and transport answers 0x40 | 0x400 = 0x440.
  enum Flags : uint32_t {
    kNeedSystemTime = 1 << 0,
    kNeedContinousTimeSamples = 1 << 1,
    kNeedProjectTimeMusic = 1 << 2,
    kNeedBarPositionMusic = 1 << 3,
    kNeedCycleMusic = 1 << 4,
    kNeedSamplesToNextClock = 1 << 5,
    kNeedTempo = 1 << 6,
    kNeedTimeSignature = 1 << 7,
    kNeedChord = 1 << 8,
    kNeedFrameRate = 1 << 9,
    kNeedTransportState = 1 << 10,
  };

  virtual uint32_t getProcessContextRequirements() = 0;

  static constexpr Uid iid = makeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

 protected:
  ~IProcessContextRequirements() = default;
};

static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);

static_assert(sizeof(ProcessSetup) == 24);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);

// The 4-byte channel count is followed by 4 bytes of padding, which puts the 64-bit flags at 8 and
// the pointer at 16.
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);

// The last field ends at 104 + 4 = 108, and the 8-byte alignment of the doubles rounds the size up
// to 112.
static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8);
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, systemTime) == 24);
static_assert(offsetof(ProcessContext, continousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56);
static_assert(offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84);
static_assert(offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92);
static_assert(offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);

static_assert(sizeof(NoteOnEvent) == 20);
static_assert(offsetof(NoteOnEvent, velocity) == 8);
static_assert(offsetof(NoteOnEvent, noteId) == 16);
static_assert(sizeof(NoteOffEvent) == 16);
static_assert(offsetof(NoteOffEvent, velocity) == 4);
static_assert(offsetof(NoteOffEvent, tuning) == 12);
static_assert(sizeof(DataEvent) == 16);
static_assert(sizeof(PolyPressureEvent) == 12);
// The fields before the union end at 20 and are padded to 24. The 20-byte note-on is rounded up to
// 24 by the pointer's alignment, giving 24 + 24 = 48.
static_assert(sizeof(Event) == 48);
static_assert(offsetof(Event, sampleOffset) == 4);
static_assert(offsetof(Event, ppqPosition) == 8);
static_assert(offsetof(Event, flags) == 16);
static_assert(offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == 24);

// Five int32_t fields take 20 bytes, padded to 24; seven pointers add 56, giving 80.
static_assert(sizeof(ProcessData) == 80);
static_assert(offsetof(ProcessData, numOutputs) == 16);
static_assert(offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, outputs) == 32);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, outputParameterChanges) == 48);
static_assert(offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, outputEvents) == 64);
static_assert(offsetof(ProcessData, processContext) == 72);

}  // namespace vst3
