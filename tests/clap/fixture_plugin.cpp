// A small CLAP module for the host library's tests, built against our own
// declarations: a gain effect (stereo, and a mono twin) with a polarity
// switch, one note input whose note-ons it reports as a read-only parameter,
// the transport's tempo and position as two more, a state blob, and a timer
// that wakes a pipe the host watches. It checks the thread of every call
// through the host's thread check and logs a host misbehaviour when a call
// arrives on the wrong one. FIXTURE_FAULT builds broken variants of the
// module (see the table below).
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/clap/abi/entry.h"
#include "formats/clap/abi/latency.h"
#include "formats/clap/abi/log.h"
#include "formats/clap/abi/params.h"
#include "formats/clap/abi/ports.h"
#include "formats/clap/abi/posix_fd_support.h"
#include "formats/clap/abi/process.h"
#include "formats/clap/abi/state.h"
#include "formats/clap/abi/thread_check.h"
#include "formats/clap/abi/timer_support.h"

// These are macros because the choice is tested by the preprocessor at the end of the file as well
// as in ordinary conditions. One number is chosen per build, so a module has at most one of the
// faults.
#define FIXTURE_FAULT_NONE 0
#define FIXTURE_FAULT_OLD_VERSION 1
#define FIXTURE_FAULT_INIT_FAILS 2
#define FIXTURE_FAULT_NO_FACTORY 3
#define FIXTURE_FAULT_NO_ENTRY 4
#define FIXTURE_FAULT_PLUGIN_INIT_FAILS 5
#ifndef FIXTURE_FAULT
#define FIXTURE_FAULT FIXTURE_FAULT_NONE
#endif

namespace {

// IDs are not positions: kGain is 10 but sits in row 0 of kParams. Code that gets an ID from the
// host must go through indexOf() before touching a table.
enum ParamId : clap::Id {
  kGain = 10,
  kPolarity = 20,
  kLastNote = 30,
  kTempo = 40,
  kBeats = 41,
};

// The row's position is the parameter index the host sees and also the slot of its current value
// in Fixture::values.
struct ParamRow {
  clap::Id id;
  const char* name;
  uint32_t flags;
  double minValue;
  double maxValue;
  double defaultValue;
};

// Marks values the plugin reports itself. apply() refuses host changes to such rows, and the saved
// state leaves them out.
constexpr uint32_t kReported = clap::kParamIsReadonly;
constexpr ParamRow kParams[] = {
    {kGain, "Gain", clap::kParamIsAutomatable, 0.0, 2.0, 1.0},
    {kPolarity, "Polarity", clap::kParamIsAutomatable | clap::kParamIsStepped | clap::kParamIsEnum,
     0.0, 1.0, 0.0},
    {kLastNote, "Last Note", kReported | clap::kParamIsStepped, 0.0, 127.0, 0.0},
    {kTempo, "Tempo", kReported, 0.0, 999.0, 0.0},
    {kBeats, "Beats", kReported, -1e9, 1e9, 0.0},
};
// Indexed by the parameter's step, so the order must follow the values 0 and 1. paramTextToValue()
// counts on exactly two names.
constexpr const char* kPolarityNames[] = {"Normal", "Inverted"};

constexpr char kStateMagic[4] = {'F', 'X', 'G', '1'};
// With 8-byte doubles this is 4 + 16 = 20 bytes: the magic, then gain, then polarity. The doubles
// are copied in the machine's own byte order.
constexpr std::size_t kStateBytes = sizeof(kStateMagic) + 2 * sizeof(double);

// Hosts read a feature list up to the null, which must stay last.
constexpr const char* kFeatures[] = {clap::kFeatureAudioEffect, clap::kFeatureStereo, nullptr};
constexpr const char* kMonoFeatures[] = {clap::kFeatureAudioEffect, nullptr};
// Position matters: factoryCreate() gives the first entry two channels and the other one.
// Reordering the rows would swap the channel counts.
constexpr clap::PluginDescriptor kDescriptors[] = {
    {clap::kVersion, "org.drovanelle.fixture.gain", "Fixture Gain", "Vandrek", "", "", "", "0.3.1",
     "Scales its input", kFeatures},
    {clap::kVersion, "org.drovanelle.fixture.gain-mono", "Fixture Gain Mono", "Vandrek", "", "", "",
     "0.3.1", "Scales its one channel", kMonoFeatures},
};
constexpr uint32_t kDescriptorCount = sizeof(kDescriptors) / sizeof(kDescriptors[0]);

// One plugin instance. factoryCreate() allocates it and hands the host a pointer to the record
// inside; pluginDestroy() deletes it. The record points back at the object, so the object must
// stay at its address for its whole life.
struct Fixture {
  Fixture(const clap::Plugin& functions, const clap::Host* owner, uint32_t channelCount)
      : record(functions), host(owner), channels(channelCount) {
    // The function table arrives with no plugin data; this link is what lets fixtureOf() get from
    // the host's pointer back to the object.
    record.pluginData = this;
    for (std::size_t param = 0; param < sizeof(kParams) / sizeof(kParams[0]); ++param)
      values[param] = kParams[param].defaultValue;
  }

  clap::Plugin record;
  const clap::Host* host;
  uint32_t channels;
  // The four extension pointers stay null until pluginInit() asks the host, and afterwards if the
  // host does not offer them, so each use has to allow for null.
  const clap::HostThreadCheck* threads = nullptr;
  const clap::HostLog* log = nullptr;
  const clap::HostTimerSupport* timers = nullptr;
  const clap::HostPosixFdSupport* fds = nullptr;
  clap::Id timer = clap::kInvalidId;
  // Read end first, then write end. -1 means no pipe was opened, which pluginDestroy() takes as
  // nothing to unregister or close.
  int wake[2] = {-1, -1};
  // Set by activation and cleared by deactivation; paramFlush() uses it to decide which thread a
  // flush belongs on.
  bool active = false;
  // Written on the audio thread, read on the main thread; never at once.
  std::atomic<double> values[sizeof(kParams) / sizeof(kParams[0])];
};

Fixture& fixtureOf(const clap::Plugin* plugin) {
  return *static_cast<Fixture*>(plugin->pluginData);
}

// Without a log extension the text is dropped, so callers need not check for one.
void say(const Fixture& fixture, clap::LogSeverity severity, const std::string& text) {
  if (fixture.log != nullptr) fixture.log->log(fixture.host, severity, text.c_str());
}

// Only reports: the call being checked goes on as normal. With no thread check from the host
// nothing is reported, since the plugin cannot tell the threads apart.
void expectMain(const Fixture& fixture, const char* call) {
  if (fixture.threads != nullptr && !fixture.threads->isMainThread(fixture.host))
    say(fixture, clap::kLogHostMisbehaving, std::string(call) + " off the main thread");
}

void expectAudio(const Fixture& fixture, const char* call) {
  if (fixture.threads != nullptr && !fixture.threads->isAudioThread(fixture.host))
    say(fixture, clap::kLogHostMisbehaving, std::string(call) + " off the audio thread");
}

// Returns -1 for an ID not in the table. Functions given an ID by the host test for that before
// they call valueOf().
int indexOf(clap::Id id) {
  for (std::size_t index = 0; index < sizeof(kParams) / sizeof(kParams[0]); ++index)
    if (kParams[index].id == id) return static_cast<int>(index);
  return -1;
}

// The index is used unchecked here and in setValue(), so both need an ID that is in kParams.
double valueOf(const Fixture& fixture, clap::Id id) { return fixture.values[indexOf(id)].load(); }
void setValue(Fixture& fixture, clap::Id id, double value) { fixture.values[indexOf(id)] = value; }

// Applies one input event; note-ons become output events of the note
// parameter at the same time.
void apply(Fixture& fixture, const clap::EventHeader& event, const clap::OutputEvents* out) {
  // Type numbers have a meaning only within their space, so an event from another space must not
  // be matched against the core types below.
  if (event.spaceId != clap::kCoreEventSpace) return;
  int key = -1;
  if (event.type == clap::kEventParamValue) {
    // The header is the first member of the full event, so once space and type are known the
    // reference can be cast to it.
    const auto& change = reinterpret_cast<const clap::ParamValueEvent&>(event);
    const int index = indexOf(change.paramId);
    // Unknown IDs and read-only parameters are passed over without an error, so a host cannot
    // overwrite the reported note, tempo or beats.
    if (index >= 0 && (kParams[index].flags & clap::kParamIsReadonly) == 0)
      fixture.values[index] = change.value;
  } else if (event.type == clap::kEventNoteOn) {
    // CLAP uses -1 as a wildcard key; such a note is dropped by the test below like an event with
    // no note at all.
    key = reinterpret_cast<const clap::NoteEvent&>(event).key;
  } else if (event.type == clap::kEventMidi) {
    const auto& midi = reinterpret_cast<const clap::MidiEvent&>(event);
    // The mask removes the channel, so 0x93 counts as a note-on just as 0x90 does. By MIDI
    // convention a note-on with velocity 0 is a note-off and is left out.
    if ((midi.data[0] & 0xF0) == 0x90 && midi.data[2] > 0) key = midi.data[1];
  }
  if (key < 0) return;
  setValue(fixture, kLastNote, key);
  // Takes the time of the event that caused it, so reports come out in the order of the input. The
  // four -1 fields are wildcards: the change concerns the parameter as a whole and not a single
  // note.
  clap::ParamValueEvent report{
      {sizeof(clap::ParamValueEvent), event.time, clap::kCoreEventSpace, clap::kEventParamValue, 0},
      kLastNote,
      nullptr,
      -1,
      -1,
      -1,
      -1,
      static_cast<double>(key)};
  // The value has been stored already, so even if the host's list has no room the note can still
  // be read through paramGetValue().
  out->tryPush(out, &report.header);
}

// Covers the frames from `from` up to but not including `to`. Gain and polarity are read once per
// call and hold for the whole range, which is why pluginProcess() calls this once per stretch
// between events.
void render(const Fixture& fixture, const clap::Process& block, uint32_t from, uint32_t to) {
  // The parameter is stepped but held as a double; 0.5 and above counts as inverted, the same
  // split paramValueToText() uses.
  const double polarity = valueOf(fixture, kPolarity) >= 0.5 ? -1.0 : 1.0;
  const auto factor = static_cast<float>(valueOf(fixture, kGain) * polarity);
  for (uint32_t channel = 0; channel < fixture.channels; ++channel) {
    const float* in = block.audioInputs[0].data32[channel];
    float* out = block.audioOutputs[0].data32[channel];
    // Each input sample is read before the output at the same index is written, so the two buffers
    // may be the same one.
    for (uint32_t frame = from; frame < to; ++frame) out[frame] = in[frame] * factor;
  }
}

bool pluginInit(const clap::Plugin* plugin) {
  Fixture& fixture = fixtureOf(plugin);
  const clap::Host* host = fixture.host;
  // The thread check and the log come first because expectMain() below needs both to be able to
  // report anything.
  fixture.threads =
      static_cast<const clap::HostThreadCheck*>(host->getExtension(host, clap::kExtThreadCheck));
  fixture.log = static_cast<const clap::HostLog*>(host->getExtension(host, clap::kExtLog));
  fixture.timers =
      static_cast<const clap::HostTimerSupport*>(host->getExtension(host, clap::kExtTimerSupport));
  fixture.fds = static_cast<const clap::HostPosixFdSupport*>(
      host->getExtension(host, clap::kExtPosixFdSupport));
  expectMain(fixture, "init");
  // Gives up before the pipe is opened, so the destroy that follows finds -1 in wake and has
  // nothing to undo.
  if (FIXTURE_FAULT == FIXTURE_FAULT_PLUGIN_INIT_FAILS) return false;
  // The pipe is opened last, once both extensions are known to exist. An open pipe therefore
  // implies that timers and fds are not null, which pluginDestroy() relies on. If either is
  // missing, or the pipe fails, the plugin still starts, without the timer chain.
  if (fixture.timers != nullptr && fixture.fds != nullptr &&
      pipe2(fixture.wake, O_NONBLOCK | O_CLOEXEC) == 0) {
    // A timer every 10 ms starts the chain: onTimer() writes a byte, the read end becomes
    // readable, the host calls onFd(), and that drains it.
    fixture.timers->registerTimer(host, 10, &fixture.timer);
    fixture.fds->registerFd(host, fixture.wake[0], clap::kPosixFdRead);
  }
  return true;
}

void pluginDestroy(const clap::Plugin* plugin) {
  Fixture* fixture = &fixtureOf(plugin);
  expectMain(*fixture, "destroy");
  if (fixture->wake[0] >= 0) {
    // Unregister before closing. Otherwise the host could go on watching a descriptor number that
    // the system may already have given to something else.
    fixture->fds->unregisterFd(fixture->host, fixture->wake[0]);
    fixture->timers->unregisterTimer(fixture->host, fixture->timer);
    close(fixture->wake[0]);
    close(fixture->wake[1]);
  }
  // The record the host holds lives inside this object, so the plugin pointer is invalid from here
  // on.
  delete fixture;
}

// Sample rate and block sizes are ignored, since the gain works on each sample alone and needs no
// buffers.
bool pluginActivate(const clap::Plugin* plugin, double, uint32_t, uint32_t) {
  expectMain(fixtureOf(plugin), "activate");
  fixtureOf(plugin).active = true;
  return true;
}

void pluginDeactivate(const clap::Plugin* plugin) {
  expectMain(fixtureOf(plugin), "deactivate");
  fixtureOf(plugin).active = false;
}

bool pluginStartProcessing(const clap::Plugin* plugin) {
  expectAudio(fixtureOf(plugin), "start_processing");
  return true;
}

void pluginStopProcessing(const clap::Plugin* plugin) {
  expectAudio(fixtureOf(plugin), "stop_processing");
}

// There is no tail or history to clear, so only the thread is checked.
void pluginReset(const clap::Plugin* plugin) { expectAudio(fixtureOf(plugin), "reset"); }

// Renders up to each event, applies it, and goes on from there, so a change takes effect on its
// exact frame. For 512 frames with a gain change at 200, frames 0 to 199 use the old gain and 200
// to 511 the new one.
clap::ProcessStatus pluginProcess(const clap::Plugin* plugin, const clap::Process* block) {
  Fixture& fixture = fixtureOf(plugin);
  expectAudio(fixture, "process");
  // Checked before anything else is read, so a refused block changes no parameter and consumes no
  // event. render() relies on the channel counts matching.
  if (block->audioInputsCount != 1 || block->audioOutputsCount != 1 ||
      block->audioInputs[0].channelCount != fixture.channels ||
      block->audioOutputs[0].channelCount != fixture.channels)
    return clap::kProcessError;
  const clap::TransportEvent* transport = block->transport;
  // The tempo field means something only if its flag is set, and a null transport is allowed; in
  // both cases 0 is reported.
  const bool hasTempo = transport != nullptr && (transport->flags & clap::kTransportHasTempo) != 0;
  const bool hasBeats =
      transport != nullptr && (transport->flags & clap::kTransportHasBeatsTimeline) != 0;
  setValue(fixture, kTempo, hasTempo ? transport->tempo : 0.0);
  // Song positions are fixed-point numbers of beats, so dividing by the factor gives beats: 3.5
  // times the factor comes back as 3.5.
  setValue(fixture, kBeats,
           hasBeats ? static_cast<double>(transport->songPositionBeats) /
                          static_cast<double>(clap::kBeatTimeFactor)
                    : 0.0);
  uint32_t done = 0;
  const uint32_t count = block->inEvents->size(block->inEvents);
  for (uint32_t index = 0; index < count; ++index) {
    const clap::EventHeader* event = block->inEvents->get(block->inEvents, index);
    // An event timed at or past the end is held to the block length: it is applied after the last
    // frame, so its effect starts with the next block.
    const uint32_t at = event->time < block->framesCount ? event->time : block->framesCount;
    // Several events on one frame find nothing left to render between them and are simply applied
    // in list order.
    if (at > done) render(fixture, *block, done, at);
    // `done` does not go back. An event timed earlier than one already handled takes effect from
    // the current frame, and no frame is scaled twice when working in place.
    done = at > done ? at : done;
    apply(fixture, *event, block->outEvents);
  }
  // The stretch after the last event, or the whole block if there were none. For a block of no
  // frames the loop does nothing, though its events have been applied.
  render(fixture, *block, done, block->framesCount);
  return clap::kProcessContinue;
}

uint32_t audioPortCount(const clap::Plugin* plugin, bool) {
  expectMain(fixtureOf(plugin), "audio ports count");
  return 1;
}

bool audioPortGet(const clap::Plugin* plugin, uint32_t index, bool isInput,
                  clap::AudioPortInfo* info) {
  const Fixture& fixture = fixtureOf(plugin);
  expectMain(fixture, "audio ports get");
  if (index != 0) return false;
  // Input is 1 and output is 2, and each names the other below as its in-place pair, which
  // render() supports.
  info->id = isInput ? 1 : 2;
  std::snprintf(info->name, sizeof(info->name), "%s", isInput ? "Main In" : "Main Out");
  info->flags = clap::kAudioPortIsMain;
  info->channelCount = fixture.channels;
  info->portType = fixture.channels == 2 ? clap::kPortStereo : clap::kPortMono;
  info->inPlacePair = isInput ? 2 : 1;
  return true;
}

uint32_t notePortCount(const clap::Plugin* plugin, bool isInput) {
  expectMain(fixtureOf(plugin), "note ports count");
  return isInput ? 1 : 0;
}

bool notePortGet(const clap::Plugin* plugin, uint32_t index, bool isInput,
                 clap::NotePortInfo* info) {
  expectMain(fixtureOf(plugin), "note ports get");
  if (index != 0 || !isInput) return false;
  info->id = 3;
  info->supportedDialects = clap::kNoteDialectClap | clap::kNoteDialectMidi;
  // CLAP notes are preferred, but apply() handles both dialects and reports the same key for
  // either.
  info->preferredDialect = clap::kNoteDialectClap;
  std::snprintf(info->name, sizeof(info->name), "%s", "Notes");
  return true;
}

uint32_t paramCount(const clap::Plugin* plugin) {
  expectMain(fixtureOf(plugin), "params count");
  return sizeof(kParams) / sizeof(kParams[0]);
}

bool paramGetInfo(const clap::Plugin* plugin, uint32_t index, clap::ParamInfo* info) {
  expectMain(fixtureOf(plugin), "params get_info");
  if (index >= sizeof(kParams) / sizeof(kParams[0])) return false;
  // The record is cleared before it is filled, so fields not set here are zero instead of whatever
  // the host's memory held.
  const ParamRow& row = kParams[index];
  *info = {};
  info->id = row.id;
  info->flags = row.flags;
  std::snprintf(info->name, sizeof(info->name), "%s", row.name);
  info->minValue = row.minValue;
  info->maxValue = row.maxValue;
  info->defaultValue = row.defaultValue;
  return true;
}

bool paramGetValue(const clap::Plugin* plugin, clap::Id id, double* value) {
  expectMain(fixtureOf(plugin), "params get_value");
  // Must come before valueOf(), which would index the table with -1 for an unknown ID.
  if (indexOf(id) < 0) return false;
  *value = valueOf(fixtureOf(plugin), id);
  return true;
}

bool paramValueToText(const clap::Plugin* plugin, clap::Id id, double value, char* text,
                      uint32_t capacity) {
  expectMain(fixtureOf(plugin), "params value_to_text");
  // With no capacity there is no room even for the terminating zero. Longer text is cut to fit by
  // snprintf.
  if (indexOf(id) < 0 || capacity == 0) return false;
  if (id == kPolarity)
    std::snprintf(text, capacity, "%s", kPolarityNames[value >= 0.5 ? 1 : 0]);
  else
    std::snprintf(text, capacity, "%.2f", value);
  return true;
}

bool paramTextToValue(const clap::Plugin* plugin, clap::Id id, const char* text, double* value) {
  expectMain(fixtureOf(plugin), "params text_to_value");
  const int index = indexOf(id);
  if (index < 0) return false;
  if (id == kPolarity) {
    // The name must match exactly, including case. When neither does, the caller's value is left
    // untouched.
    for (int step = 0; step < 2; ++step)
      if (std::strcmp(text, kPolarityNames[step]) == 0) {
        *value = step;
        return true;
      }
    return false;
  }
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  // The whole text has to be a number within the parameter's range: "1.0x" fails on the leftover
  // character and "2.5" on the gain's maximum of 2. The comparisons are written as negations so
  // that NaN, for which every comparison is false, is refused too.
  if (end == text || *end != '\0' || !(parsed >= kParams[index].minValue) ||
      !(parsed <= kParams[index].maxValue))
    return false;
  *value = parsed;
  return true;
}

// Takes the same path through apply() as processing, so a note in a flush is reported as well.
// There is no audio here, and an event's time serves merely as the time of its report.
void paramFlush(const clap::Plugin* plugin, const clap::InputEvents* in,
                const clap::OutputEvents* out) {
  Fixture& fixture = fixtureOf(plugin);
  // CLAP moves flushing to the audio thread once the plugin is active, so the expected thread
  // depends on the state.
  if (fixture.active)
    expectAudio(fixture, "params flush while active");
  else
    expectMain(fixture, "params flush while not active");
  const uint32_t count = in->size(in);
  for (uint32_t index = 0; index < count; ++index) apply(fixture, *in->get(in, index), out);
}

bool stateSave(const clap::Plugin* plugin, const clap::OutputStream* stream) {
  const Fixture& fixture = fixtureOf(plugin);
  expectMain(fixture, "state save");
  // Byte 0 starts the magic, byte 4 the gain and byte 12 the polarity. The doubles are copied with
  // memcpy because those offsets need not suit a double's alignment. stateLoad() reads the same
  // layout, so the two must change together.
  unsigned char blob[kStateBytes];
  const double gain = valueOf(fixture, kGain);
  const double polarity = valueOf(fixture, kPolarity);
  std::memcpy(blob, kStateMagic, sizeof(kStateMagic));
  std::memcpy(blob + sizeof(kStateMagic), &gain, sizeof(gain));
  std::memcpy(blob + sizeof(kStateMagic) + sizeof(gain), &polarity, sizeof(polarity));
  // A stream may take fewer bytes than offered, so the rest is offered again; one that takes a
  // byte at a time needs 20 calls. Zero counts as failure along with negative results, or the loop
  // would not end.
  for (std::size_t written = 0; written < kStateBytes;) {
    const int64_t moved = stream->write(stream, blob + written, kStateBytes - written);
    if (moved <= 0) return false;
    written += static_cast<std::size_t>(moved);
  }
  return true;
}

bool stateLoad(const clap::Plugin* plugin, const clap::InputStream* stream) {
  Fixture& fixture = fixtureOf(plugin);
  expectMain(fixture, "state load");
  // One byte of room more than a state needs shows a stream that is too long.
  unsigned char blob[kStateBytes + 1];
  std::size_t read = 0;
  while (read < sizeof(blob)) {
    const int64_t moved = stream->read(stream, blob + read, sizeof(blob) - read);
    // A negative result is an error, while 0 is the normal end of the stream; they must be kept
    // apart because a short read is judged by its length below.
    if (moved < 0) return false;
    if (moved == 0) break;
    read += static_cast<std::size_t>(moved);
  }
  // Exactly 20 bytes are accepted: 19 is cut short, and 21 fills the spare byte. The length is
  // tested first so that the magic is compared only when all its bytes were read.
  if (read != kStateBytes || std::memcmp(blob, kStateMagic, sizeof(kStateMagic)) != 0) return false;
  double gain = 0.0;
  double polarity = 0.0;
  std::memcpy(&gain, blob + sizeof(kStateMagic), sizeof(gain));
  std::memcpy(&polarity, blob + sizeof(kStateMagic) + sizeof(gain), sizeof(polarity));
  // The range is tested in positive form and then negated, so a NaN gain is refused. Polarity has
  // to be exactly 0 or 1 here, though elsewhere it is split at 0.5.
  if (!(gain >= 0.0 && gain <= 2.0) || !(polarity == 0.0 || polarity == 1.0)) return false;
  // Nothing is stored until every check has passed, so a refused state leaves the current values
  // as they were.
  setValue(fixture, kGain, gain);
  setValue(fixture, kPolarity, polarity);
  return true;
}

uint32_t latencyGet(const clap::Plugin* plugin) {
  expectMain(fixtureOf(plugin), "latency get");
  return 0;
}

void onTimer(const clap::Plugin* plugin, clap::Id timerId) {
  const Fixture& fixture = fixtureOf(plugin);
  expectMain(fixture, "on_timer");
  // Timers other than our own are ignored.
  if (timerId != fixture.timer) return;
  const char wakeByte = 1;
  // The pipe does not block, so if it is full the write fails at once and the main thread is not
  // held up; no line is logged then.
  if (write(fixture.wake[1], &wakeByte, 1) == 1) say(fixture, clap::kLogInfo, "timer");
}

void onFd(const clap::Plugin* plugin, int fd, uint32_t flags) {
  const Fixture& fixture = fixtureOf(plugin);
  expectMain(fixture, "on_fd");
  // One call may take up to 16 waiting bytes, so several timer ticks can end in a single "fd"
  // line.
  char drained[16];
  // The order matters: the read happens only for our own descriptor and only when it was reported
  // readable.
  if (fd == fixture.wake[0] && (flags & clap::kPosixFdRead) != 0 &&
      read(fd, drained, sizeof(drained)) > 0)
    say(fixture, clap::kLogInfo, "fd");
}

// These tables have static storage, so the pointers handed to the host stay good for as long as
// the module is loaded.
constexpr clap::PluginAudioPorts kAudioPorts{&audioPortCount, &audioPortGet};
constexpr clap::PluginNotePorts kNotePorts{&notePortCount, &notePortGet};
constexpr clap::PluginParams kParamsExtension{&paramCount,       &paramGetInfo,     &paramGetValue,
                                              &paramValueToText, &paramTextToValue, &paramFlush};
constexpr clap::PluginState kState{&stateSave, &stateLoad};
constexpr clap::PluginLatency kLatency{&latencyGet};
constexpr clap::PluginTimerSupport kTimerSupport{&onTimer};
constexpr clap::PluginPosixFdSupport kPosixFdSupport{&onFd};

// Both plugins offer the same set, whatever the instance. IDs are compared by content, because the
// host's string has a different address. The lookup table is local, but what is returned points at
// the static records above.
const void* pluginGetExtension(const clap::Plugin*, const char* id) {
  const struct {
    const char* id;
    const void* extension;
  } table[] = {
      {clap::kExtAudioPorts, &kAudioPorts},
      {clap::kExtNotePorts, &kNotePorts},
      {clap::kExtParams, &kParamsExtension},
      {clap::kExtState, &kState},
      {clap::kExtLatency, &kLatency},
      {clap::kExtTimerSupport, &kTimerSupport},
      {clap::kExtPosixFdSupport, &kPosixFdSupport},
  };
  for (const auto& entry : table)
    if (std::strcmp(entry.id, id) == 0) return entry.extension;
  return nullptr;
}

void pluginOnMainThread(const clap::Plugin* plugin) {
  expectMain(fixtureOf(plugin), "on_main_thread");
}

uint32_t factoryCount(const clap::PluginFactory*) { return kDescriptorCount; }

// An index past the end gives null, so a host may probe beyond the count.
const clap::PluginDescriptor* factoryDescriptor(const clap::PluginFactory*, uint32_t index) {
  return index < kDescriptorCount ? &kDescriptors[index] : nullptr;
}

// Only builds the object; the host's extensions are not asked for until pluginInit(). An ID that
// matches neither descriptor gives null.
const clap::Plugin* factoryCreate(const clap::PluginFactory*, const clap::Host* host,
                                  const char* pluginId) {
  for (uint32_t index = 0; index < kDescriptorCount; ++index) {
    if (std::strcmp(pluginId, kDescriptors[index].id) != 0) continue;
    // Copied into the new Fixture, whose constructor fills in the plugin data left null here.
    const clap::Plugin functions{&kDescriptors[index],
                                 nullptr,
                                 &pluginInit,
                                 &pluginDestroy,
                                 &pluginActivate,
                                 &pluginDeactivate,
                                 &pluginStartProcessing,
                                 &pluginStopProcessing,
                                 &pluginReset,
                                 &pluginProcess,
                                 &pluginGetExtension,
                                 &pluginOnMainThread};
    // The host receives the address of the record and gives the object up again through the
    // record's destroy function.
    return &(new Fixture(functions, host, index == 0 ? 2u : 1u))->record;
  }
  return nullptr;
}

constexpr clap::PluginFactory kFactory{&factoryCount, &factoryDescriptor, &factoryCreate};

// Strict, as the interface once required: one init until the next deinit.
bool initialised = false;

bool entryInit(const char* path) {
  // A second init without a deinit in between is refused, as is a missing or empty path, so a host
  // library that skips either rule fails its tests.
  if (FIXTURE_FAULT == FIXTURE_FAULT_INIT_FAILS || initialised || path == nullptr || *path == '\0')
    return false;
  initialised = true;
  return true;
}

// Clears the mark, so the module can be initialised again without being reloaded.
void entryDeinit() { initialised = false; }

const void* entryGetFactory(const char* id) {
  // Init has succeeded in this variant, so the host meets the missing factory only when it asks
  // for one.
  if (FIXTURE_FAULT == FIXTURE_FAULT_NO_FACTORY) return nullptr;
  return std::strcmp(id, clap::kPluginFactoryId) == 0 ? &kFactory : nullptr;
}

// CLAP's interface became stable with 1.0, so a host should turn 0.19.0 down on the version alone.
constexpr clap::Version kEntryVersion =
    FIXTURE_FAULT == FIXTURE_FAULT_OLD_VERSION ? clap::Version{0, 19, 0} : clap::kVersion;

}  // namespace

#if FIXTURE_FAULT == FIXTURE_FAULT_NO_ENTRY
// The record under a name no host looks for.
extern "C" __attribute__((visibility("default"))) const clap::PluginEntry clap_entry_misspelt{
    kEntryVersion, &entryInit, &entryDeinit, &entryGetFactory};
#else
// The host looks this record up by its plain symbol name. The extern "C" gives it external
// linkage, which a const at this level would otherwise lack in C++.
extern "C" const clap::PluginEntry clap_entry{kEntryVersion, &entryInit, &entryDeinit,
                                              &entryGetFactory};
#endif
