/*
 * Turns a byte string into a sequence of host calls on one effect instance and checks what comes
 * back. runFuzzSession creates the instance, then reads a selector byte per step to pick an
 * operation from the target's table. The operation reads its own arguments from the same reader,
 * so changing what is read, or in which order, gives saved inputs another meaning. The operations
 * share the session's buffers, time record, editor flag and frame budget, which processOnce
 * spends. A failed check aborts the process.
 */
#include "tests/fuzz/session_ops.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// DROVANELLE_FUZZ_TRACE=1 prints the session while it runs, to read a finding.
const bool kTrace = std::getenv("DROVANELLE_FUZZ_TRACE") != nullptr;

// The attribute has the compiler check the arguments against the format. GCC rejects it in this
// place on a definition, hence the separate declaration.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
  if (!kTrace) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

constexpr int kMaxFrames = kMaxFuzzFrames;
constexpr std::size_t kTextBufferBytes = 256;
constexpr char kMark = '\x7f';
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// 1e-40f is subnormal (FLT_MIN is about 1.2e-38) and -0.0f equals zero but has its sign bit set;
// the others lie outside 0..1 or are not finite.
constexpr float kHostileValues[] = {-1.0f, 2.0f,    1e30f,   -1e30f, kNaN,   kInf,
                                    -kInf, FLT_MAX, -FLT_MAX, 1e-40f, -0.0f, 255.0f};

// A host buffer far larger than the bound, marked so that every byte the
// effect writes shows: whatever it writes must end within the bound.
void requireTextWithin(const VstInstance& host, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                       std::size_t bound, const char* what) {
  // An effect that writes nothing passes; the bound applies only to text that was written.
  const WrittenText read = host.readText(opcode, index, value, kTextBufferBytes, kMark);
  if (read.written() && !read.endsWithin(bound)) fuzzFinding(what);
}

// Zero passes both tests, as its class is FP_ZERO, while 1e-40f is finite and fails the second.
void requireCleanOutput(const float* samples, int frames) {
  for (int i = 0; i < frames; ++i) {
    const float x = samples[i];
    if (!std::isfinite(x)) fuzzFinding("an output sample is NaN or infinite (or was not written)");
    if (std::fpclassify(x) == FP_SUBNORMAL) fuzzFinding("an output sample is subnormal");
  }
}

// Only kind 1 reads input here, two bytes per sample, and goes on with zeros once the input has
// run out. The noise state is passed by reference, so left and right take alternate values of one
// sequence.
float inputSample(FuzzReader& in, uint8_t kind, uint32_t& noise, float special) {
  switch (kind) {
    case 0:
      return 0.0f;
    case 1:
      return static_cast<float>(static_cast<int16_t>(in.u16())) / 32768.0f;
    case 2:
      noise = noise * 1664525u + 1013904223u;
      // The upper 24 bits fit a float exactly: 0 gives -1.0, 8388608 gives 0.0 and 16777215 gives
      // just under 1.0.
      return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    default:
      return special;
  }
}

// A quarter of the selectors give an empty or negative length (down to -255), a quarter 0..255 and
// half 0..4096, where the + 1 makes the full buffer reachable. An exhausted reader gives 0.
int blockLength(FuzzReader& in) {
  switch (in.below(4)) {
    case 0:
      return in.below(2) == 0 ? 0 : -static_cast<int>(in.byte());
    case 1:
      return in.byte();
    default:
      return in.u16() % (kMaxFrames + 1);
  }
}

// Fills the inputs of a block: silence, decoded samples, noise, or one
// special value (NaN, infinities, subnormal, the largest float, full scale).
void fillInput(FuzzSession& s, float* left, float* right, int frames) {
  static constexpr float kSpecial[] = {kNaN, kInf, -kInf, 1e-40f, FLT_MAX, 1.0f, -1.0f, 1e30f, FLT_MIN};
  const uint8_t kind = s.in.byte() % 4;
  // The seed's four bytes are read for every kind, though only noise uses them.
  uint32_t noise = s.in.u32();
  const float special = kind == 3 ? s.in.pick(std::span<const float>(kSpecial)) : 0.0f;
  for (int i = 0; i < frames; ++i) {
    left[i] = inputSample(s.in, kind, noise, special);
    right[i] = inputSample(s.in, kind, noise, special);
  }
}

// A negative length reaches the effect unchanged, while filling, budget and output checks work
// with n = 0.
void processOnce(FuzzSession& s, int frames, bool inPlace) {
  const int n = std::max(frames, 0);
  // The budget may drop below zero: it is tested only between operations, so the one that uses it
  // up still runs to its end.
  s.frameBudget -= n;
  float** in = s.inputs.pointers();
  float** out = s.outputs.pointers();
  fillInput(s, in[0], in[1], n);
  // A sample the effect does not write stays NaN and is reported; so does one
  // written past the block (checked for empty blocks, where it is frame 0).
  const int marked = std::min(n + 1, kMaxFrames);
  // A block of 100 frames marks 101 samples; one of 4096 marks 4096, as the buffer has no frame
  // beyond that.
  std::fill(out[0], out[0] + marked, kNaN);
  std::fill(out[1], out[1] + marked, kNaN);
  trace("process %d frames %s, input %.3g %.3g ...\n", frames, inPlace ? "in place" : "separate",
        static_cast<double>(n > 0 ? in[0][0] : 0.0f), static_cast<double>(n > 1 ? in[0][1] : 0.0f));
  // In place, the effect writes over its input, so the check reads the input arrays afterwards;
  // the NaN marks in the output buffers matter only to the separate case.
  if (inPlace) {
    s.host.process(in, in, frames);
    requireCleanOutput(in[0], n);
    requireCleanOutput(in[1], n);
  } else {
    s.host.process(in, out, frames);
    requireCleanOutput(out[0], n);
    requireCleanOutput(out[1], n);
    // At least frame 0 of both channels was marked above, so after an empty or negative block it
    // must still be NaN.
    if (frames <= 0 && !(std::isnan(out[0][0]) && std::isnan(out[1][0])))
      fuzzFinding("a block of no frames wrote output");
  }
}

}  // namespace

// The table must hold at least one operation, since below(0) gives 0 and entry 0 would be called.
// Repeating an entry raises its share: in a table of seven, selector byte 9 picks entry 2, and an
// operation listed twice is hit by about two bytes in seven. Each step consumes at least its
// selector, so the loop ends.
void runFuzzSession(const uint8_t* data, std::size_t size, std::span<const FuzzOperation> operations) {
  FuzzReader in(data, size);
  // The first byte: a host that answers 0 to the version query now and then.
  VstInstance host(linkedEffectModule(), fuzzHostProfile(in.byte() == 0xff ? 0 : kVstVersion));
  if (!host.created()) return;
  // Catches a notification made while the effect was being created; the check in the loop then
  // ties a finding to the operation that caused it.
  requireValidAutomation(host);
  FuzzSession session(host, in);
  while (session.going()) {
    operations[in.below(static_cast<uint32_t>(operations.size()))](session);
    requireValidAutomation(host);
  }
  // With the input used up, below(2) gives 0 and the editor is closed; a byte decides only when
  // the frame budget ended the session first.
  if (session.editorOpen && in.below(2) == 0) host.dispatch(effEditClose);
  // The effect is closed, with its editor open or not, when the host goes.
}

float fuzzParameterValue(FuzzReader& in) {
  switch (in.below(8)) {
    case 0:
    case 1:
    case 2:
      // Dividing by 65535 rather than 65536 makes exactly 1.0 reachable.
      return static_cast<float>(in.u16()) / 65535.0f;
    case 3: {
      // Two to six positions, so the divisor is at least 1; three positions give 0, 0.5 and 1.
      const uint32_t positions = 2 + in.below(5);
      return static_cast<float>(in.below(positions)) / static_cast<float>(positions - 1);
    }
    case 4:
    case 5:
      return in.pick(std::span<const float>(kHostileValues));
    default:
      return in.rawFloat();
  }
}

// One selector in sixteen gives any 32-bit index, one in eight of the rest -8..55, just around the
// valid range's start and beyond, and the others a valid index. Past the end of the input the
// result is 0.
VstInt32 fuzzParameterIndex(FuzzReader& in, VstInt32 numParams) {
  if (in.below(16) == 0) return in.i32();
  if (in.below(8) == 0) return static_cast<VstInt32>(in.below(64)) - 8;
  return static_cast<VstInt32>(in.below(static_cast<uint32_t>(numParams)));
}

void opSetParameter(FuzzSession& s) {
  AEffect* e = s.host.effect();
  const VstInt32 index = fuzzParameterIndex(s.in, e->numParams);
  const float value = fuzzParameterValue(s.in);
  trace("setParameter %d %g\n", index, static_cast<double>(value));
  e->setParameter(e, index, value);
}

void opReadParameterTexts(FuzzSession& s) {
  AEffect* e = s.host.effect();
  const VstInt32 index = fuzzParameterIndex(s.in, e->numParams);
  for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
    requireTextWithin(s.host, opcode, index, 0, kVstParamTextBytes, "a parameter text runs past 32 bytes");
  // The value is not checked; the call exercises reading with the same index, which may be out of
  // range.
  e->getParameter(e, index);
}

void opProgram(FuzzSession& s) {
  AEffect* e = s.host.effect();
  VstIntPtr program = 0;
  switch (s.in.below(3)) {
    case 0:
      program = static_cast<VstIntPtr>(s.in.u64());
      break;
    default:
      // Gives -2..17, so negative numbers come up often as well as small valid ones.
      program = static_cast<VstIntPtr>(s.in.below(20)) - 2;
      break;
  }
  // The begin and end calls are chosen independently, so either can arrive without the other.
  if (s.in.below(2)) s.host.dispatch(effBeginSetProgram);
  trace("setProgram %lld\n", static_cast<long long>(program));
  s.host.dispatch(effSetProgram, 0, program);
  if (s.in.below(2)) s.host.dispatch(effEndSetProgram);
  // Whatever number was requested, the effect must still report a program from 0 to numPrograms -
  // 1.
  const VstIntPtr current = s.host.dispatch(effGetProgram);
  if (current < 0 || current >= e->numPrograms) fuzzFinding("the current program is outside the bank");
}

void opProgramName(FuzzSession& s) {
  AEffect* e = s.host.effect();
  if (s.in.below(2)) {
    char name[300];
    const std::size_t length = s.in.byte();
    // Setting the lowest bit keeps each byte nonzero, so the name has exactly the chosen length;
    // at most 255 characters and the terminator fit in 300.
    for (std::size_t i = 0; i < length; ++i) name[i] = static_cast<char>(s.in.byte() | 1);
    name[length] = '\0';
    s.host.dispatch(effSetProgramName, 0, 0, name);
  }
  requireTextWithin(s.host, effGetProgramName, 0, 0, kVstProgramNameBytes, "the program name runs past 24 bytes");
  // Three times in four the index is from -1 to numPrograms, one step past the bank at both ends:
  // with 8 programs, -1..8.
  const VstInt32 index = s.in.below(4) == 0 ? s.in.i32() : static_cast<VstInt32>(s.in.below(static_cast<uint32_t>(e->numPrograms) + 2)) - 1;
  requireTextWithin(s.host, effGetProgramNameIndexed, index, -1, kVstProgramNameBytes,
                    "an indexed program name runs past 24 bytes");
}

void opProcess(FuzzSession& s) {
  const int frames = blockLength(s.in);
  processOnce(s, frames, s.in.below(2) == 0);
}

void opAutomatedBlock(FuzzSession& s) {
  // At least one frame, because the length is a divisor below.
  const int frames = std::max(1, blockLength(s.in));
  int done = 0;
  while (done < frames) {
    // Each part has at least one frame, so the loop ends, and the minimum makes the parts add up
    // exactly. With 100 frames, a read of 250 gives 1 + 50 = 51, and a read of 80 then gives 81,
    // cut to the remaining 49.
    const int part = std::min(frames - done, 1 + static_cast<int>(s.in.u16() % frames));
    processOnce(s, part, true);
    done += part;
    const int changes = 1 + static_cast<int>(s.in.below(3));
    for (int c = 0; c < changes; ++c) opSetParameter(s);
  }
}

namespace {

// Laid out to begin with type, byteSize, deltaFrames and flags, as the MIDI record filled in
// opMidiEvents also has them.
struct SysexEvent {
  VstInt32 type;
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  VstInt32 dumpBytes;
  VstIntPtr resvd1;
  char* sysexDump;
  VstIntPtr resvd2;
};

// Room for any event record, so that reading an unknown type stays inside.
struct EventSlot {
  // The alignment suits the pointers in SysexEvent, which takes 48 of the 64 bytes on a 64-bit
  // build.
  alignas(8) unsigned char bytes[64];
};

char sysexBytes[] = {'\xf0', 0x7e, 0x7f, 0x09, 0x01, '\xf7'};

}  // namespace

void opMidiEvents(FuzzSession& s) {
  const uint32_t count = s.in.below(8) == 0 ? s.in.byte() : s.in.below(9);
  // Sized before the loop, so the slot addresses stored in pointers stay valid.
  std::vector<EventSlot> slots(count);
  std::vector<VstEvent*> pointers(count);
  for (uint32_t i = 0; i < count; ++i) {
    EventSlot& slot = slots[i];
    std::memset(slot.bytes, 0, sizeof slot.bytes);
    const uint8_t shape = s.in.byte();
    // Three times in four within 0..4095, otherwise any 32-bit value; neither is tied to the
    // length of the next block.
    const VstInt32 delta = s.in.below(4) == 0 ? s.in.i32() : static_cast<VstInt32>(s.in.u16() % kMaxFrames);
    // The low four bits choose the record's form and the top bit its flags: 0x91 gives a MIDI
    // record with an arbitrary type and flags 1, 0x93 an ordinary one with flags 1.
    if (shape % 16 == 0) {
      auto* sysex = reinterpret_cast<SysexEvent*>(slot.bytes);
      sysex->type = kVstSysExType;
      sysex->byteSize = sizeof(SysexEvent);
      sysex->deltaFrames = delta;
      sysex->dumpBytes = sizeof sysexBytes;
      sysex->sysexDump = sysexBytes;
    } else {
      auto* midi = reinterpret_cast<VstMidiEvent*>(slot.bytes);
      midi->type = shape % 16 == 1 ? s.in.i32() : kVstMidiType;
      midi->byteSize = shape % 16 == 2 ? s.in.i32() : static_cast<VstInt32>(sizeof(VstMidiEvent));
      midi->deltaFrames = delta;
      midi->flags = shape >> 7;
      for (char& c : midi->midiData) c = static_cast<char>(s.in.byte());
      midi->detune = static_cast<char>(s.in.byte());
      midi->noteOffVelocity = static_cast<char>(s.in.byte());
    }
    pointers[i] = reinterpret_cast<VstEvent*>(slot.bytes);
  }
  trace("%u events\n", count);
  // The records are freed when this function returns, so an effect must not keep pointers to them
  // for the next block.
  s.host.sendEvents(pointers);
}

void opHostTime(FuzzSession& s) {
  // 5e-324 is the smallest subnormal double; 60 divided by it overflows to infinity, as it does
  // for a tempo of zero.
  static constexpr double kTempos[] = {120.0, 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(), 1e-300, 1e300, 5e-324, 999.0};
  // The last entry, 2^53 + 1, has no double of its own and becomes 2^53, where adding 1.0 changes
  // nothing.
  static constexpr double kPositions[] = {0.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                                          -std::numeric_limits<double>::infinity(), 1e18, -0.5, 9007199254740993.0};
  static constexpr VstInt32 kSignatures[] = {4, 3, 0, 99, -1, INT32_MIN, INT32_MAX, 7};
  if (s.in.below(6) == 0) {
    s.host.answerTime(nullptr);
    return;
  }
  VstTimeInfo& t = s.time;
  // A quarter raw bit patterns, a quarter table entries and half multiples of 1/16 from -2048 to
  // 2047.9375.
  const auto number = [&](std::span<const double> table) {
    switch (s.in.below(4)) {
      case 0:
        return s.in.rawDouble();
      case 1:
        return s.in.pick(table);
      default:
        return static_cast<double>(static_cast<int16_t>(s.in.u16())) / 16.0;
    }
  };
  t.tempo = s.in.below(3) == 0 ? 60.0 + s.in.byte() : number(kTempos);
  t.ppqPos = number(kPositions);
  // Half the time the bar start agrees with the position in 4/4, 10.5 giving 8; otherwise the two
  // are unrelated.
  t.barStartPos = s.in.below(2) ? std::floor(t.ppqPos / 4.0) * 4.0 : number(kPositions);
  t.samplePos = number(kPositions);
  t.sampleRate = number(kTempos);
  t.timeSigNumerator = s.in.below(2) ? 4 : s.in.pick(std::span<const VstInt32>(kSignatures));
  t.timeSigDenominator = s.in.below(2) ? 4 : s.in.pick(std::span<const VstInt32>(kSignatures));
  // Random flags can mark a field valid or not regardless of what was put in it.
  t.flags = s.in.below(2) ? (kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid | kVstTransportPlaying)
                          : static_cast<VstInt32>(s.in.u16());
  trace("time tempo %g ppq %g bar %g sig %d/%d flags 0x%x\n", t.tempo, t.ppqPos, t.barStartPos,
        t.timeSigNumerator, t.timeSigDenominator, t.flags);
  s.host.answerTime(&t);
}

void opSetUp(FuzzSession& s) {
  static constexpr float kRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 8000.0f,
                                     0.0f,     -1.0f,    kNaN,     kInf,     1.0f,      1e-30f, 1e9f};
  switch (s.in.below(4)) {
    case 0: {
      const float rate = s.in.below(4) == 0 ? s.in.rawFloat() : s.in.pick(std::span<const float>(kRates));
      trace("sample rate %g\n", static_cast<double>(rate));
      s.host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
      break;
    }
    case 1:
      // The announced size does not limit blockLength, so later blocks may be longer than it.
      s.host.dispatch(effSetBlockSize, 0, s.in.below(2) ? static_cast<VstIntPtr>(s.in.u64()) : s.in.u16());
      break;
    default: {
      const VstIntPtr on = s.in.below(2);
      trace("mains %lld\n", static_cast<long long>(on));
      s.host.dispatch(effMainsChanged, 0, on);
      // Chosen apart from the mains state, so a start can follow a suspend and a stop a resume.
      s.host.dispatch(s.in.below(2) ? effStartProcess : effStopProcess);
      break;
    }
  }
}

void opEditor(FuzzSession& s) {
  if (!s.editorOpen) {
    ERect* rect = nullptr;
    s.host.dispatch(effEditGetRect, 0, 0, &rect);
    // No parent window: the editor opens offscreen.
    s.editorOpen = s.host.dispatch(effEditOpen, 0, 0, nullptr) == 1;
    return;
  }
  switch (s.in.below(4)) {
    case 0:
      s.host.dispatch(effEditClose);
      s.editorOpen = false;
      break;
    case 1:
      s.host.dispatch(s.in.below(2) ? effEditKeyDown : effEditKeyUp, s.in.i32(), static_cast<VstIntPtr>(s.in.u64()),
                      nullptr, s.in.rawFloat());
      break;
    default:
      s.host.dispatch(effEditIdle);
      break;
  }
}

void opOtherDispatcher(FuzzSession& s) {
  // Opcodes whose pointer, when they take one, is a text or a buffer.
  static constexpr VstInt32 kOpcodes[] = {
      effGetProgram, effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName,
      effEditGetRect, effEditIdle, effIdentify, effCanBeAutomated, effString2Parameter,
      effGetProgramNameIndexed, effGetPlugCategory, effSetBypass, effGetEffectName,
      effGetVendorString, effGetProductString, effGetVendorVersion, effCanDo, effGetTailSize,
      effGetParameterProperties, effGetVstVersion, effBeginSetProgram, effEndSetProgram,
      effSetProcessPrecision, effGetNumMidiInputChannels, effGetNumMidiOutputChannels,
      // Opcodes nobody has assigned, and ones from before 2.4.
      9, 16, 17, 18, 20, 21, 28, 30, 31, 32, 33, 34, 36, 37, 38, 39, 40, 41, 43, 46, 53, 54, 55,
      57, 61, 62, 63, 64, 65, 66, 69, 70, 73, 74, 75, 76, 80, 81, 200, -1, INT32_MIN};
  // Aligned for a pointer, because effEditGetRect stores one through this argument.
  alignas(8) char buffer[512];
  std::memset(buffer, 0, sizeof buffer);
  // At most 63 nonzero bytes in a zeroed buffer, so the text is always terminated.
  const std::size_t length = s.in.below(64);
  for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>(s.in.byte() | 1);
  // effClose must stay out of the table, as the session goes on using the effect afterwards.
  const VstInt32 opcode = s.in.pick(std::span<const VstInt32>(kOpcodes));
  s.host.dispatch(opcode, s.in.i32(), static_cast<VstIntPtr>(s.in.u64()), s.in.below(8) == 0 ? nullptr : buffer,
                  s.in.rawFloat());
}
