/*
 * Stands between a CLAP host and the effect's core. init fetches the host's extensions, activate
 * sets the sample rate, and each process call turns the host's event list into parameter changes
 * and MIDI, runs the core on them and answers its questions about the transport. Edits made on the
 * main thread wait in a ring until the next process or flush call sends them; changes the core
 * reports during such a call go straight into that call's output list. State and preset loads
 * bypass both ways and ask the host to reread the values instead.
 */
#include "formats/clap/sorvo_filter_clap.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/editor_messages.h"
#include "formats/clap/clap_extensions.h"
#include "formats/clap/parameter_values.h"
#include "params/factory_programs.h"
#include "params/parameter_ids.h"
#include "plugin/plugin_state.h"

namespace {

// Parameter IDs are the indices themselves, so this check has to come before an ID is cast to an
// index.
bool isParameter(clap::Id id) { return id < static_cast<clap::Id>(kNumParams); }

// Fixed point to beats: a time of one and a half factors gives 1.5. Both operands become double
// first, as an integer division would drop the fraction.
double beatsOf(clap::BeatTime time) {
  return static_cast<double>(time) / static_cast<double>(clap::kBeatTimeFactor);
}

// CLAP's wildcard channel, -1, and anything else outside 0 to 15 become channel 0, so the result
// can be combined with a status byte without touching its upper half.
uint8_t channelOf(int16_t channel) { return channel >= 0 && channel < 16 ? static_cast<uint8_t>(channel) : 0; }

// CLAP velocities 0..1 as MIDI's 0..127; a note on keeps at least 1, as CLAP
// counts a note on of velocity 0 as a note on.
uint8_t midiVelocity(double velocity, uint8_t lowest) {
  // A velocity of 0.5 scales to 63.5 and rounds to 64. One of 0.001 rounds to 0, which the lower
  // bound lifts to 1 for a note on, since MIDI reads a note on of velocity 0 as a note off.
  const double scaled = std::round(std::clamp(velocity, 0.0, 1.0) * 127.0);
  return std::max(lowest, static_cast<uint8_t>(scaled));
}

}  // namespace

// Must live for the whole of a process or flush call. liveOutput is a plain pointer because
// parameterChangedByEffect reads it only after finding its own thread's ID in outputThread. The
// list may be null; the effect's changes in that call are then dropped.
class SorvoFilterClap::OutputScope {
 public:
  OutputScope(SorvoFilterClap& effect, const clap::OutputEvents* out) : owner(effect) {
    owner.liveOutput = out;
    owner.outputThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  // Relaxed: only the thread that stored its own ID compares equal to it, and
  // it reads its own store.
  ~OutputScope() {
    // A default-made ID equals that of no running thread, so from here on a change on this thread
    // is queued like one from the main thread.
    owner.outputThread.store(std::thread::id{}, std::memory_order_relaxed);
    owner.liveOutput = nullptr;
  }
  OutputScope(const OutputScope&) = delete;
  OutputScope& operator=(const OutputScope&) = delete;

 private:
  SorvoFilterClap& owner;
};

SorvoFilterClap::SorvoFilterClap(const clap::Host& owner, const clap::PluginDescriptor& descriptor,
                                 ClapEditorFactory makeEditor)
    : host(owner), pluginRecord(clapPluginRecord(descriptor, this)), core(*this) {
  // The factory receives this object, so it runs in the body, once core and the other members
  // stand. textCore does not exist yet at this point.
  if (makeEditor != nullptr) editorView.reset(makeEditor(*this));
  textCore = std::make_unique<PluginCore>(silent);
}

SorvoFilterClap::~SorvoFilterClap() { destroyEditor(); }

// CLAP lets a plug-in ask for host extensions only from init on, so this cannot move to the
// constructor. An extension the host lacks leaves its pointer null, which is why the calls through
// these pointers test them first.
bool SorvoFilterClap::init() {
  threadCheck = hostExtension<clap::HostThreadCheck>(clap::kExtThreadCheck);
  hostLog = hostExtension<clap::HostLog>(clap::kExtLog);
  hostParams = hostExtension<clap::HostParams>(clap::kExtParams);
  hostState = hostExtension<clap::HostState>(clap::kExtState);
  hostTimers = hostExtension<clap::HostTimerSupport>(clap::kExtTimerSupport);
  hostFds = hostExtension<clap::HostPosixFdSupport>(clap::kExtPosixFdSupport);
  hostGui = hostExtension<clap::HostGui>(clap::kExtGui);
  hostPresets = hostExtension<clap::HostPresetLoad>(clap::kExtPresetLoad);
  if (hostPresets == nullptr)
    hostPresets = hostExtension<clap::HostPresetLoad>(clap::kExtPresetLoadCompat);
  // Comes after the extensions are fetched: with threadCheck still null the check would pass
  // without looking.
  expectMainThread("init");
  return true;
}

// The VST 2.4 effect's resume: the rate-dependent settings.
bool SorvoFilterClap::activate(double sampleRate) {
  expectMainThread("activate");
  core.setSampleRate(static_cast<float>(sampleRate));
  // The copy used for texts takes the same rate, so that it differs from core only in the value
  // being shown.
  textCore->setSampleRate(static_cast<float>(sampleRate));
  isActive = true;
  return true;
}

void SorvoFilterClap::deactivate() {
  expectMainThread("deactivate");
  isActive = false;
}

const void* SorvoFilterClap::extension(const char* id) const {
  if (id == nullptr) return nullptr;
  // Without an editor the gui extension is withheld, so the host never gets to ask for a window
  // that cannot be made.
  if (std::strcmp(id, clap::kExtGui) == 0) return hasEditor() ? &kClapGui : nullptr;
  return clapExtension(id);
}

// ---- Processing ----

void SorvoFilterClap::addMidi(uint32_t frame, uint8_t status, uint8_t data1, uint8_t data2) {
  // More than this in one block is no performance a host sends; the rest is
  // left out rather than taken out of order.
  if (midiCount == midi.size()) return;
  midi[midiCount++] = {static_cast<int32_t>(frame), status, data1, data2};
}

// readEvents has verified only that the header fits, so each case tests the size of its full
// struct before the cast. A larger size passes, which admits structs extended at their end.
void SorvoFilterClap::readEvent(const clap::EventHeader& event, uint32_t frame) {
  if (event.spaceId != clap::kCoreEventSpace) return;
  switch (event.type) {
    case clap::kEventParamValue: {
      if (event.size < sizeof(clap::ParamValueEvent)) return;
      const auto& change = reinterpret_cast<const clap::ParamValueEvent&>(event);
      // Changes past the 512th of a block are dropped. The array is a member, so storing one needs
      // no allocation on the audio thread.
      if (!isParameter(change.paramId) || changeCount == changes.size()) return;
      const auto index = static_cast<int32_t>(change.paramId);
      changes[changeCount++] = {static_cast<int32_t>(frame), index, valueOfPlain(index, change.value)};
      return;
    }
    case clap::kEventNoteOn:
    case clap::kEventNoteOff: {
      if (event.size < sizeof(clap::NoteEvent)) return;
      const auto& note = reinterpret_cast<const clap::NoteEvent&>(event);
      // A wildcard key addresses no one note the engine could take.
      if (note.key < 0 || note.key > 127) return;
      const bool on = event.type == clap::kEventNoteOn;
      // Channel 2 gives 0x92 for a note on and 0x82 for a note off.
      addMidi(frame, static_cast<uint8_t>((on ? 0x90 : 0x80) | channelOf(note.channel)),
              static_cast<uint8_t>(note.key), midiVelocity(note.velocity, on ? 1 : 0));
      return;
    }
    case clap::kEventMidi: {
      if (event.size < sizeof(clap::MidiEvent)) return;
      const auto& message = reinterpret_cast<const clap::MidiEvent&>(event);
      addMidi(frame, message.data[0], message.data[1], message.data[2]);
      return;
    }
    // An event at frame 0 replaces the transport handed over with the block, which process has
    // stored before it reads the events.
    case clap::kEventTransport:
      // The engine reads the host time once, at the block's first frame.
      if (frame == 0 && event.size >= sizeof(clap::TransportEvent))
        blockTransport = reinterpret_cast<const clap::TransportEvent*>(&event);
      return;
    default:
      return;
  }
}

void SorvoFilterClap::readEvents(const clap::InputEvents& in, uint32_t frames) {
  changeCount = 0;
  midiCount = 0;
  const uint32_t count = in.size(&in);
  for (uint32_t i = 0; i < count; ++i) {
    const clap::EventHeader* event = in.get(&in, i);
    if (event == nullptr || event->size < sizeof(clap::EventHeader)) continue;
    // A time beyond the block is pulled back to its end: with 512 frames, 600 becomes 512.
    readEvent(*event, std::min(event->time, frames));
  }
}

clap::ProcessStatus SorvoFilterClap::process(const clap::Process& block) {
  expectAudioThread("process");
  OutputScope scope(*this, block.outEvents);
  // Queued edits go out before the core runs, so the user's earlier edits precede the effect's own
  // changes. Both carry time 0, which keeps the list in the time order CLAP requires.
  if (block.outEvents != nullptr) sendQueuedEdits(*block.outEvents);
  blockTransport = block.transport;
  if (block.inEvents != nullptr) {
    readEvents(*block.inEvents, block.framesCount);
  } else {
    // readEvents does the resetting otherwise; without it the previous block's events would be
    // applied a second time.
    changeCount = 0;
    midiCount = 0;
  }
  const bool audio = block.framesCount > 0 && block.audioInputsCount > 0 &&
                     block.audioOutputsCount > 0 && block.audioInputs[0].channelCount >= 2 &&
                     block.audioOutputs[0].channelCount >= 2 &&
                     block.audioInputs[0].data32 != nullptr && block.audioOutputs[0].data32 != nullptr;
  if (!audio) {
    // No samples to run: the events are taken in as between two blocks of
    // the VST 2.4 build, in force from the next sample processed.
    for (uint32_t i = 0; i < changeCount; ++i) core.setParameter(changes[i].index, changes[i].value);
    // Frames are ignored here: all the parameter changes are applied first, then the MIDI, each in
    // list order.
    for (uint32_t i = 0; i < midiCount; ++i) core.handleMidi(midi[i].status, midi[i].data1, midi[i].data2);
    blockTransport = nullptr;
    // A block of no frames is a valid way to deliver events alone. Frames without usable stereo
    // buffers are an error, though their events have been applied by now.
    return block.framesCount == 0 ? clap::kProcessContinue : clap::kProcessError;
  }
  PluginBlock run;
  run.inputs = block.audioInputs[0].data32;
  run.outputs = block.audioOutputs[0].data32;
  run.frames = static_cast<int32_t>(std::min<uint32_t>(block.framesCount, INT32_MAX));
  run.changes = {changes.data(), changeCount};
  run.midi = {midi.data(), midiCount};
  // The core asks for the time through hostTime while it runs, so blockTransport has to stay set
  // until process of the core returns.
  run.time = this;
  core.process(run);
  // The transport belongs to the host and is good only for this call; a null pointer makes
  // hostTime answer false from now on.
  blockTransport = nullptr;
  return clap::kProcessContinue;
}

// CLAP counts the song position in beats; hosts count them as quarter notes,
// as the engine does.
bool SorvoFilterClap::hostTime(PluginTime& time) {
  const clap::TransportEvent* transport = blockTransport;
  if (transport == nullptr) return false;
  const uint32_t flags = transport->flags;
  // Values are copied whether or not their flag is set, so a reader must look at the matching
  // valid field first. The bar start shares the beats timeline's flag, and the playing state is
  // valid whenever there is a transport, as a clear bit means stopped.
  time = PluginTime{};
  time.tempoValid = (flags & clap::kTransportHasTempo) != 0;
  time.tempo = transport->tempo;
  time.positionValid = (flags & clap::kTransportHasBeatsTimeline) != 0;
  time.barStartValid = time.positionValid;
  time.quarterNotes = beatsOf(transport->songPositionBeats);
  time.barStartQuarterNotes = beatsOf(transport->barStart);
  time.timeSignatureValid = (flags & clap::kTransportHasTimeSignature) != 0;
  time.timeSigNumerator = transport->timeSignatureNumerator;
  time.timeSigDenominator = transport->timeSignatureDenominator;
  time.playing = (flags & clap::kTransportIsPlaying) != 0;
  time.playingValid = true;
  return true;
}

// ---- Parameters ----

bool SorvoFilterClap::parameterInfo(uint32_t index, clap::ParamInfo& info) const {
  expectMainThread("params get_info");
  return describeParameter(index, info);
}

bool SorvoFilterClap::parameterValue(clap::Id id, double& value) const {
  expectMainThread("params get_value");
  if (!isParameter(id)) return false;
  const auto index = static_cast<int32_t>(id);
  value = plainOfValue(index, core.parameterValue(index));
  return true;
}

bool SorvoFilterClap::valueToText(clap::Id id, double plain, char* text, uint32_t capacity) {
  expectMainThread("params value_to_text");
  if (!isParameter(id) || text == nullptr || capacity == 0) return false;
  const auto index = static_cast<int32_t>(id);
  const float value = valueOfPlain(index, plain);
  // A text can depend on other parameters (the LFO rate on its source), so
  // a value the effect does not hold is shown in a copy of the setting.
  const PluginCore* shown = &core;
  // Compares bits, not numbers: a NaN would never equal itself, and 0.0 would pass for -0.0. A
  // match lets core give the text directly and spares the copy.
  if (std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(core.parameterValue(index))) {
    // The whole setting is copied on each such call, so neither an earlier trial value nor an
    // outdated setting stays behind in textCore. Its output is silent, so the trial reaches
    // neither host nor editor.
    textCore->restoreState(core.saveState());
    textCore->setParameter(index, value);
    shown = textCore.get();
  }
  char display[clap::kNameSize] = {};
  if (!shown->parameterDisplay(index, display, sizeof display)) return false;
  // The display and its label in one text, without the blanks the VST 2.4
  // texts are padded with.
  auto trimmed = [](const char* from, std::size_t& length) {
    while (*from == ' ') ++from;
    length = std::strlen(from);
    while (length > 0 && from[length - 1] == ' ') --length;
    return from;
  };
  std::size_t displayLength = 0;
  std::size_t labelLength = 0;
  const char* shownText = trimmed(display, displayLength);
  const char* label = trimmed(PluginCore::parameterLabel(index), labelLength);
  // One byte is kept for the terminator, so a long display is cut. The label is added only if it
  // fits whole: "440" and "Hz" need 3 + 1 + 2 = 6 characters, so a capacity of 7 gives "440 Hz"
  // and a capacity of 6 just "440".
  std::size_t written = std::min<std::size_t>(displayLength, capacity - 1);
  std::memcpy(text, shownText, written);
  if (labelLength > 0 && written + 1 + labelLength < capacity) {
    text[written++] = ' ';
    std::memcpy(text + written, label, labelLength);
    written += labelLength;
  }
  text[written] = '\0';
  return true;
}

bool SorvoFilterClap::textToValue(clap::Id id, const char* text, double& value) const {
  expectMainThread("params text_to_value");
  if (!isParameter(id) || text == nullptr) return false;
  const auto index = static_cast<int32_t>(id);
  const std::optional<float> read = core.parameterValueOfText(index, text);
  if (!read) return false;
  value = plainOfValue(index, *read);
  return true;
}

void SorvoFilterClap::flush(const clap::InputEvents* in, const clap::OutputEvents* out) {
  if (isActive.load())
    expectAudioThread("params flush while active");
  else
    expectMainThread("params flush while inactive");
  // Covers the inactive case too: a change the core reports while this call runs on the main
  // thread joins the output list instead of the ring.
  OutputScope scope(*this, out);
  if (out != nullptr) sendQueuedEdits(*out);
  if (in == nullptr) return;
  const uint32_t count = in->size(in);
  for (uint32_t i = 0; i < count; ++i) {
    const clap::EventHeader* event = in->get(in, i);
    if (event == nullptr || event->spaceId != clap::kCoreEventSpace ||
        event->type != clap::kEventParamValue || event->size < sizeof(clap::ParamValueEvent))
      continue;
    const auto& change = reinterpret_cast<const clap::ParamValueEvent&>(*event);
    if (!isParameter(change.paramId)) continue;
    const auto index = static_cast<int32_t>(change.paramId);
    // Applied at once and in list order, as a flush has no samples to place a change in.
    core.setParameter(index, valueOfPlain(index, change.value));
  }
}

void SorvoFilterClap::sendValue(const clap::OutputEvents& out, uint32_t time, int32_t index,
                                float value) {
  // The four -1 fields are CLAP's wildcards for note, port, channel and key: the value holds for
  // the whole plug-in, not for one voice.
  const clap::ParamValueEvent event{
      {sizeof(clap::ParamValueEvent), time, clap::kCoreEventSpace, clap::kEventParamValue, 0},
      static_cast<clap::Id>(index),
      nullptr,
      -1,
      -1,
      -1,
      -1,
      plainOfValue(index, value)};
  out.tryPush(&out, &event.header);
}

void SorvoFilterClap::sendQueuedEdits(const clap::OutputEvents& out) {
  Edit edit{};
  // Edits leave in the order they were queued, so the host sees a gesture's begin, its values and
  // its end in sequence.
  while (edits.pop(edit)) {
    if (edit.type == clap::kEventParamValue) {
      sendValue(out, 0, edit.index, edit.value);
      continue;
    }
    const clap::ParamGestureEvent gesture{
        {sizeof(clap::ParamGestureEvent), 0, clap::kCoreEventSpace, edit.type, 0},
        static_cast<clap::Id>(edit.index)};
    out.tryPush(&out, &gesture.header);
  }
}

void SorvoFilterClap::queueEdit(const Edit& edit) {
  edits.push(edit);
  // Follows the push, so that a flush the host makes in answer finds the edit. Without the
  // request, an edit would wait for as long as the host runs no blocks.
  if (hostParams != nullptr) hostParams->requestFlush(&host);
}

// On the thread of a process or flush call, the change joins that call's
// output list; a change the main thread made waits for the next one.
void SorvoFilterClap::parameterChangedByEffect(int32_t index, float value) {
  if (outputThread.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    if (liveOutput != nullptr) sendValue(*liveOutput, 0, index, value);
    return;
  }
  // bulkChange can be a plain bool: a process or flush call has returned above, so the audio
  // thread does not read it while the main thread loads a state or preset.
  if (!bulkChange) queueEdit({clap::kEventParamValue, index, value});
}

void SorvoFilterClap::editParameter(int32_t index, float value) {
  core.setParameter(index, value);
  // The edit is queued explicitly, in contrast to setWithoutHost, which applies a value and stops
  // there.
  queueEdit({clap::kEventParamValue, index, value});
}

void SorvoFilterClap::beginGesture(int32_t index) {
  // The 0.0 is a filler; sendQueuedEdits passes on only the type and index of a gesture.
  if (index >= 0 && index < kNumParams) queueEdit({clap::kEventParamGestureBegin, index, 0.0f});
}

void SorvoFilterClap::endGesture(int32_t index) {
  if (index >= 0 && index < kNumParams) queueEdit({clap::kEventParamGestureEnd, index, 0.0f});
}

void SorvoFilterClap::valuesChanged() {
  if (hostParams != nullptr) hostParams->rescan(&host, clap::kParamRescanValues);
}

void SorvoFilterClap::afterBulkChange() {
  valuesChanged();
  // A preset changes what the host would save, so its project counts as modified. loadState leaves
  // this out and calls valuesChanged alone.
  if (hostState != nullptr) hostState->markDirty(&host);
}

// ---- State and presets ----

bool SorvoFilterClap::saveState(const clap::OutputStream& stream) const {
  expectMainThread("state save");
  const PluginStateBlob blob = core.saveState();
  std::size_t done = 0;
  while (done < blob.size()) {
    // A stream may take fewer bytes than offered. Of 100 bytes, a first write that takes 64 is
    // followed by an offer of the other 36. Taking 0 counts as failure, as the loop would
    // otherwise never end.
    const int64_t taken = stream.write(&stream, blob.data() + done, blob.size() - done);
    if (taken <= 0 || static_cast<uint64_t>(taken) > blob.size() - done) return false;
    done += static_cast<std::size_t>(taken);
  }
  return true;
}

bool SorvoFilterClap::loadState(const clap::InputStream& stream) {
  expectMainThread("state load");
  // One byte more than a blob: a longer stream is no blob of ours.
  std::array<uint8_t, kPluginStateBytes + 1> bytes{};
  std::size_t done = 0;
  while (done < bytes.size()) {
    const int64_t got = stream.read(&stream, bytes.data() + done, bytes.size() - done);
    if (got < 0 || static_cast<uint64_t>(got) > bytes.size() - done) return false;
    // Zero marks the end of the stream and is no error, while a negative count is one. Since only
    // done bytes are passed on, restoreState sees the true length and judges it.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bulkChange = true;
  const StateRefusal refusal = core.restoreState({bytes.data(), done});
  // Cleared before the refusal is looked at, so both ways out leave later changes reaching the
  // host again.
  bulkChange = false;
  if (refusal != StateRefusal::kAccepted) return false;
  valuesChanged();
  return true;
}

bool SorvoFilterClap::loadPreset(uint32_t locationKind, const char* location, const char* loadKey) {
  expectMainThread("preset-load from_location");
  int32_t program = -1;
  // Takes a single digit only: with eight programs "3" selects 3, while "8" and "12" are refused.
  // An empty key fails the range test on its first character, so the second is not read.
  if (locationKind == clap::kPresetLocationPlugin && loadKey != nullptr && loadKey[0] >= '0' &&
      loadKey[0] < '0' + kNumFactoryPrograms && loadKey[1] == '\0')
    program = loadKey[0] - '0';
  if (program < 0) {
    if (hostPresets != nullptr)
      hostPresets->onError(&host, locationKind, location, loadKey, 0,
                           "no such preset: Drovanelle's presets are its factory programs 0 to 7");
    return false;
  }
  bulkChange = true;
  core.selectProgram(program);
  bulkChange = false;
  afterBulkChange();
  return true;
}

// ---- Editor messages ----

void SorvoFilterClap::editorMessage(int32_t index, float value) {
  // Counted before the editor is considered, so the tally grows with no editor at all.
  countDisplayMessage(index, value);
  if (editorView) editorView->setParameter(index, value);
}

void SorvoFilterClap::countDisplayMessage(int32_t index, float value) {
  // Single writer (the audio thread): a relaxed load and store.
  const auto bump = [](std::atomic<int32_t>& count) {
    const int32_t now = count.load(std::memory_order_relaxed);
    // Stops at INT32_MAX, as one more would overflow the signed count.
    if (now < INT32_MAX) count.store(now + 1, std::memory_order_relaxed);
  };
  switch (index) {
    case kTraceValue:
      bump(displayCounts.tracePoints);
      // A marked point counts twice over, as a trace point and as the start of a sweep: three
      // points with one marked add 3 and 1.
      if (value > kMarkedTraceAbove) bump(displayCounts.sweepStarts);
      break;
    case kClearDisplay:
      bump(displayCounts.silenceNotices);
      break;
    case kLampClip:
      // Only a lamp being lit counts; the message that puts it out carries 0.
      if (value > 0.0f) bump(displayCounts.clipLamps);
      break;
    default:
      break;
  }
}

// Each count is loaded by itself, so while audio runs the four may stem from slightly different
// moments.
void SorvoFilterClap::readTally(clap::DisplayTally& tally) const {
  tally.sweepStarts = displayCounts.sweepStarts.load(std::memory_order_relaxed);
  tally.tracePoints = displayCounts.tracePoints.load(std::memory_order_relaxed);
  tally.silenceNotices = displayCounts.silenceNotices.load(std::memory_order_relaxed);
  tally.clipLamps = displayCounts.clipLamps.load(std::memory_order_relaxed);
}

// ---- Thread checks ----

void SorvoFilterClap::say(clap::LogSeverity severity, const char* text) const {
  if (hostLog != nullptr) hostLog->log(&host, severity, text);
}

#ifdef NDEBUG
// The empty bodies let callers stay free of conditions. reportMisplaced is not defined in such a
// build, so nothing outside the debug branch may call it.
void SorvoFilterClap::expectMainThread(const char*) const {}
void SorvoFilterClap::expectAudioThread(const char*) const {}
#else
void SorvoFilterClap::reportMisplaced(const char* call, const char* thread) const {
  char text[160];
  std::snprintf(text, sizeof text, "%s called off the %s thread", call, thread);
  say(clap::kLogHostMisbehaving, text);
}
void SorvoFilterClap::expectMainThread(const char* call) const {
  // A host without the thread-check extension is not reported on, as there is nothing to ask.
  if (threadCheck != nullptr && !threadCheck->isMainThread(&host)) reportMisplaced(call, "main");
}
void SorvoFilterClap::expectAudioThread(const char* call) const {
  if (threadCheck != nullptr && !threadCheck->isAudioThread(&host)) reportMisplaced(call, "audio");
}
#endif
