// MIDI as real hosts and controllers deliver it, and worse: random event
// counts and types, random bytes, running-status data without a status byte,
// deltaFrames outside the block, with every MIDI switch of the effect on.
#include <algorithm>
#include <climits>
#include <vector>

#include "validator/audio_drive.h"
#include "validator/category.h"
#include "validator/effect_probe.h"

namespace {

constexpr float kRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};

// The system-exclusive event record (type 6) as hosts send it; our ABI header
// has no use for it otherwise.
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
static_assert(sizeof(SysexEvent) == 48);

// Room for any event record, so that an effect reading an unknown type's
// fields stays inside the host's memory.
struct EventSlot {
  alignas(8) unsigned char bytes[64];
};

char sysexDump[] = {'\xf0', 0x7e, 0x7f, 0x09, 0x01, '\xf7'};

char byteOf(int value) { return static_cast<char>(static_cast<unsigned char>(value)); }

// The MIDI bytes of one event: messages the effect reacts to with extreme
// data, other channel and system messages, running-status data bytes, and
// plain random bytes.
void randomMessage(RandomSource& random, char* data) {
  static constexpr int kControllers[] = {6, 100, 101, 121, 123, 0, 1, 7, 64, 127};
  const int shape = static_cast<int>(random.below(8));
  const int channel = random.between(0, 15);
  const auto dataByte = [&] { return random.chance(0.2) ? random.between(0, 255) : random.between(0, 127); };
  int status = 0;
  int d1 = dataByte();
  int d2 = dataByte();
  switch (shape) {
    case 0:
      status = 0x90 | channel;  // note on, velocity 0 included
      if (random.chance(0.3)) d2 = random.chance(0.5) ? 0 : 127;
      break;
    case 1:
      status = 0x80 | channel;
      break;
    case 2:
      status = 0xB0 | channel;
      d1 = random.pick(std::span<const int>(kControllers));
      break;
    case 3:
      status = 0xE0 | channel;  // pitch bend, extremes included
      if (random.chance(0.5)) {
        d1 = random.chance(0.5) ? 0 : 127;
        d2 = d1;
      }
      break;
    case 4:
      status = random.between(0xA0, 0xDF);
      break;
    case 5:
      status = random.between(0xF0, 0xFF);
      break;
    case 6:
      status = random.between(0, 0x7F);  // running status: data where the status should be
      break;
    default:
      status = random.between(0, 255);
      d1 = random.between(0, 255);
      d2 = random.between(0, 255);
      break;
  }
  data[0] = byteOf(status);
  data[1] = byteOf(d1);
  data[2] = byteOf(d2);
  data[3] = byteOf(random.chance(0.9) ? 0 : random.between(0, 255));
}

VstInt32 randomDelta(RandomSource& random, int blockSize) {
  switch (random.below(6)) {
    case 0:
      return -1;
    case 1:
      return blockSize;
    case 2:
      return random.chance(0.5) ? INT_MAX : INT_MIN;
    case 3:
      return static_cast<VstInt32>(random.next());
    default:
      return random.between(0, blockSize - 1);
  }
}

int randomEventCount(RandomSource& random) {
  static constexpr int kCounts[] = {0, 1, 2, 3, 8, 64, 512};
  return random.pick(std::span<const int>(kCounts));
}

VstEvent* fillEvent(RandomSource& random, EventSlot& slot, int blockSize) {
  slot = {};
  const VstInt32 delta = randomDelta(random, blockSize);
  if (random.below(10) == 0) {
    auto* sysex = reinterpret_cast<SysexEvent*>(slot.bytes);
    sysex->type = kVstSysExType;
    sysex->byteSize = sizeof(SysexEvent);
    sysex->deltaFrames = delta;
    sysex->dumpBytes = sizeof sysexDump;
    sysex->sysexDump = sysexDump;
    return reinterpret_cast<VstEvent*>(sysex);
  }
  auto* event = reinterpret_cast<VstMidiEvent*>(slot.bytes);
  // Mostly MIDI; sometimes a type no host sends today.
  event->type = random.below(10) == 0 ? static_cast<VstInt32>(random.next()) : kVstMidiType;
  event->byteSize = random.chance(0.9) ? static_cast<VstInt32>(sizeof(VstMidiEvent))
                                       : static_cast<VstInt32>(random.next());
  event->deltaFrames = delta;
  event->flags = random.chance(0.5) ? 1 : static_cast<VstInt32>(random.below(4));
  event->noteLength = static_cast<VstInt32>(random.next());
  event->noteOffset = static_cast<VstInt32>(random.next());
  randomMessage(random, event->midiData);
  event->detune = byteOf(random.between(0, 255));
  event->noteOffVelocity = byteOf(random.between(0, 255));
  return reinterpret_cast<VstEvent*>(event);
}

}  // namespace

void runMidiChecks(CategoryContext& context) {
  const int cases = context.scaled(6);
  // Read first: it creates the effect that chooses the output bound.
  const std::vector<VstInt32> programs = distinctProgramsOfFreshEffect(context.library());
  Check check(context.report,
              textf("%d sessions of random MIDI with Midi Trig, Midi Track and Midi Veloc on: %s",
                    cases, cleanOutputText().c_str()));
  if (!check.require(!programs.empty(), "no effect")) return;
  long events = 0;
  float peak = 0.0f;
  for (int c = 0; c < cases; ++c) {
    HostSession session(context.library());
    if (!check.require(session.created(), "no effect")) return;
    const VstInt32 program = programs[static_cast<std::size_t>(c) % programs.size()];
    const float rate = context.random.pick(std::span<const float>(kRates));
    const std::string where = textf("session %d, program %d at %g Hz", c, program, static_cast<double>(rate));
    context.report.progress(where);
    session.dispatch(effSetProgram, 0, program);
    for (VstInt32 index : kMidiSwitchParameters)
      if (index < session.numParams()) session.setParameter(index, 1.0f);
    session.resume(rate, 4096);
    AudioDrive drive(session, 4096);
    InputGenerator input(c % 2 == 0 ? InputKind::kNoise : InputKind::kSquare, rate, context.random.next(), 0);
    OutputScan scan;
    std::vector<EventSlot> storage;
    std::vector<VstEvent*> list;
    const int blocks = 40 + context.scaled(10);
    for (int b = 0; b < blocks; ++b) {
      static constexpr int kSizes[] = {1, 7, 64, 512, 4096};
      const int blockSize = context.random.pick(std::span<const int>(kSizes));
      storage.resize(static_cast<std::size_t>(randomEventCount(context.random)));
      list.clear();
      for (EventSlot& slot : storage) list.push_back(fillEvent(context.random, slot, blockSize));
      // Events not in time order, as a careless host sends them.
      if (context.random.chance(0.3)) std::reverse(list.begin(), list.end());
      session.sendEvents(list);
      events += static_cast<long>(list.size());
      drive.processBlock(session, input, blockSize, scan);
    }
    peak = std::max(peak, scan.peak());
    check.require(scan.clean(), textf("%s: %s", where.c_str(), scan.firstFault().c_str()));
  }
  check.note(textf("%ld events, peak %.3g", events, static_cast<double>(peak)));

  Check empty(context.report, "an empty event list, and events before the first resume");
  HostSession session(context.library());
  if (!empty.require(session.created(), "no effect")) return;
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = sizeof(VstMidiEvent);
  note.midiData[0] = byteOf(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  VstEvent* one[] = {reinterpret_cast<VstEvent*>(&note)};
  session.sendEvents(one);
  session.sendEvents({});
  session.resume(44100.0f, 512);
  AudioDrive drive(session, 512);
  InputGenerator input(InputKind::kNoise, 44100.0, context.seed, 0);
  OutputScan scan;
  session.sendEvents({});
  drive.processSignal(session, input, 4096, 512, scan);
  empty.require(scan.clean(), scan.firstFault());
}
