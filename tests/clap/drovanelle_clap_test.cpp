// Drovanelle.clap as a CLAP host drives it: loaded through clap_entry with
// the host library, its events, state, presets and careless hosts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "formats/clap/abi/gui.h"
#include "formats/clap/abi/log.h"
#include "formats/clap/abi/presets.h"
#include "hosts/clap/clap_event_list.h"
#include "hosts/clap/clap_events.h"
#include "hosts/clap/clap_instance.h"
#include "hosts/clap/clap_module.h"
#include "tests/support/allocation_watch.h"

namespace {

constexpr char kPluginId[] = "com.vandrek.drovanelle";
constexpr double kRate = 44100.0;
// Also the largest block each active instance here is told to expect. Runner's input is twenty of
// these, 10240 frames, so one runner can play at most that much.
constexpr uint32_t kBlock = 512;
// Catalogue indices, which are the parameter IDs.
constexpr clap::Id kStartIsEnd = 0;
constexpr clap::Id kStartFreq = 1;
constexpr clap::Id kEndFreq = 2;
constexpr clap::Id kDryWet = 11;
constexpr clap::Id kTrigSync = 15;
constexpr clap::Id kMidiTrig = 27;

// Loaded on the first call and shared by the tests here, apart from the thread-check test, which
// loads a module of its own. Tests therefore share the library but not instances: state that must
// not leak between them belongs in a ClapInstance.
const ClapModule& module() {
  static const ClapModule loaded(DROVANELLE_CLAP_MODULE, ClapModule::Unload::kNever);
  return loaded;
}

// Decaying noise bursts: transients the detector triggers on.
std::vector<float> bursts(std::size_t frames) {
  std::vector<float> signal(frames);
  // The fixed seed makes each call return the same samples, which tests comparing output sample
  // for sample depend on.
  uint32_t seed = 5;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    // A burst starts every 3000 frames. Over that stretch 0.999 to the power 3000 is about 0.05,
    // so the level falls from 0.8 to about 0.04 before the next jump, which keeps each attack
    // distinct.
    if (i % 3000 == 0) envelope = 0.8f;
    envelope *= 0.999f;
    // Unsigned arithmetic wraps on overflow by definition, so the sequence is the same on each
    // platform.
    seed = seed * 1664525u + 1013904223u;
    // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 to just
    // under 2, and taking off 1 centres the noise on zero: 0 becomes -1 and 8388608 becomes 0.
    signal[i] = envelope * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return signal;
}

// Goes through the plugin's own extension, as a host would, with the built-in location and so no
// path. The ASSERT macros need a void function and return from this helper alone: after a failure
// the calling test is marked failed but carries on.
void loadPreset(ClapInstance& instance, const char* key) {
  const auto* presets =
      static_cast<const clap::PluginPresetLoad*>(instance.extension(clap::kExtPresetLoad));
  ASSERT_NE(presets, nullptr);
  ASSERT_TRUE(presets->fromLocation(instance.plugin(), clap::kPresetLocationPlugin, nullptr, key));
}

// An instance running a stereo signal through in blocks of the caller's
// choosing, keeping the whole output.
class Runner {
 public:
  // Reserving the whole input length up front means the resize calls in run() stay within capacity
  // as long as the signal lasts. ProcessingAllocatesNothing relies on that, since a growing vector
  // here would be counted against the plugin.
  explicit Runner(ClapHostProfile profile = {}) : instance(module(), kPluginId, std::move(profile)) {
    left.reserve(input().size());
    right.reserve(input().size());
  }

  // Must come before the first run(). Parameters may be flushed before it, which reaches the
  // plugin while it is still inactive.
  void start() { ASSERT_TRUE(instance.resume(kRate, kBlock)); }

  // frames of the signal from the current position, with the events.
  clap::ProcessStatus run(uint32_t frames, const ClapEventList& events,
                          const clap::TransportEvent* transport = nullptr) {
    // The signal is read without a bounds check, so the frames of all runs on one runner must add
    // up to no more than input().size().
    const std::vector<float>& signal = input();
    left.resize(position + frames);
    right.resize(position + frames);
    // Both channels read the same shared samples. The cast only fits the pointer type process()
    // takes; the output has separate buffers, so a plugin writing to its output leaves the input
    // as it is for the other runners.
    float* in[2] = {const_cast<float*>(signal.data() + position),
                    const_cast<float*>(signal.data() + position)};
    float* out[2] = {left.data() + position, right.data() + position};
    // Moved on after the pointers are taken, so they still address this block. A run of 0 frames
    // leaves the position and the collected output as they were.
    position += frames;
    return instance.process(in, out, frames, events, transport);
  }

  static const std::vector<float>& input() {
    // Built once and shared, so runners compared with each other hear identical samples.
    static const std::vector<float> signal = bursts(20 * kBlock);
    return signal;
  }

  ClapInstance instance;
  std::vector<float> left;
  std::vector<float> right;
  std::size_t position = 0;
};

// Keeps list order and repeats, and skips events of other types, so a comparison with an exact
// list also catches an unwanted extra change.
std::vector<clap::Id> valueIds(const ClapEventList& list) {
  std::vector<clap::Id> ids;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (const auto* value = list.as<clap::ParamValueEvent>(i, clap::kEventParamValue))
      ids.push_back(value->paramId);
  return ids;
}

TEST(DrovanelleClap, DescribesItselfAndItsPortsAndParameters) {
  const std::vector<ClapPluginDescription> plugins = module().plugins();
  ASSERT_EQ(plugins.size(), 1u);
  EXPECT_EQ(plugins[0].id, kPluginId);
  EXPECT_EQ(plugins[0].name, "Drovanelle");
  EXPECT_EQ(plugins[0].vendor, "Vandrek");
  EXPECT_EQ(plugins[0].features, (std::vector<std::string>{"audio-effect", "filter", "stereo"}));
  ClapInstance instance(module(), kPluginId);
  for (bool input : {true, false}) {
    // Run once for the input side and once for the output side, which must look alike.
    const std::vector<ClapAudioPort> ports = instance.audioPorts(input);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].channelCount, 2u);
    EXPECT_EQ(ports[0].portType, "stereo");
    // A port names its own id as its pair, so a host processing in place looks for the port of the
    // other direction under the same id.
    EXPECT_EQ(ports[0].inPlacePair, ports[0].id);
  }
  const std::vector<ClapNotePort> notes = instance.notePorts(true);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].supportedDialects, clap::kNoteDialectClap | clap::kNoteDialectMidi);
  EXPECT_TRUE(instance.notePorts(false).empty());

  // Index and ID must agree for all 30 parameters, because the constants at the top of this file
  // are catalogue indices used as IDs. A new instance must also report exactly the defaults it
  // advertises.
  ASSERT_EQ(instance.paramCount(), 30u);
  for (uint32_t index = 0; index < 30; ++index) {
    const std::optional<clap::ParamInfo> info = instance.paramInfo(index);
    ASSERT_TRUE(info) << index;
    EXPECT_EQ(info->id, index);
    EXPECT_EQ(instance.paramValue(info->id), info->defaultValue) << info->name;
  }
  const std::optional<clap::ParamInfo> trigSync = instance.paramInfo(kTrigSync);
  EXPECT_STREQ(trigSync->name, "Trig Sync");
  EXPECT_EQ(trigSync->maxValue, 5.0);
  EXPECT_NE(trigSync->flags & clap::kParamIsEnum, 0u);
  // The two directions are checked on neighbouring steps: 2 shows as "Quarter Note", and "Eighth
  // Note" reads back as 3.
  EXPECT_EQ(instance.valueToText(kTrigSync, 2.0), "Quarter Note");
  EXPECT_EQ(instance.textToValue(kTrigSync, "Eighth Note"), 3.0);
  EXPECT_EQ(instance.paramInfo(kDryWet)->flags & clap::kParamIsStepped, 0u);
  // A fraction is shown as a percentage with two decimals. 0.25 has an exact binary form, so the
  // way back can be compared without a tolerance.
  EXPECT_EQ(instance.valueToText(12, 0.25), "25.00 %");
  EXPECT_EQ(instance.textToValue(12, "25.00 %"), 0.25);
  // A text for a value the effect does not hold leaves the effect as it was.
  EXPECT_EQ(instance.paramValue(12), instance.paramInfo(12)->defaultValue);
  // 30 is one past the last index and ID; both lookups must answer with an empty optional instead
  // of a neighbour's data.
  EXPECT_FALSE(instance.paramInfo(30));
  EXPECT_FALSE(instance.paramValue(30));
}

// One block with a change at frame 200 sounds as the same block cut in two
// with the change between the halves, and unlike the block without it.
TEST(DrovanelleClap, AParameterEventInsideABlockActsAtItsOffset) {
  Runner whole;
  Runner split;
  Runner unchanged;
  for (Runner* runner : {&whole, &split, &unchanged}) {
    runner->start();
    loadPreset(runner->instance, "0");
  }
  const ClapEventList none;
  // One block without events brings the three instances to the same running state, so later
  // differences come from the parameter change alone.
  for (Runner* runner : {&whole, &split, &unchanged}) runner->run(kBlock, none);

  ClapEventList inside;
  inside.add(makeParamValue(200, kDryWet, 0.25));
  whole.run(kBlock, inside);
  unchanged.run(kBlock, none);
  // The split runner plays 200 frames, then the remaining 312 with the change at frame 0. Both
  // ways cover the same 512 frames, and the change falls on the same sample.
  split.run(200, none);
  ClapEventList atStart;
  atStart.add(makeParamValue(0, kDryWet, 0.25));
  split.run(kBlock - 200, atStart);

  // Exact equality, with no tolerance: cutting a block must not alter a single sample, so the
  // effect's state has to carry over block borders unchanged.
  EXPECT_EQ(whole.left, split.left);
  EXPECT_EQ(whole.right, split.right);
  // The first block plus 200 frames, 712 samples, must match the run without a change. The full
  // 1024 must then differ, or an ignored event would pass this test.
  const std::vector<float> before(unchanged.left.begin(), unchanged.left.begin() + kBlock + 200);
  EXPECT_EQ(std::vector<float>(whole.left.begin(), whole.left.begin() + kBlock + 200), before)
      << "nothing changes before the event's frame";
  EXPECT_NE(whole.left, unchanged.left);
  EXPECT_EQ(whole.instance.paramValue(kDryWet), 0.25);
}

// A note on in CLAP's own dialect starts the sweep a MIDI note on does.
TEST(DrovanelleClap, ClapNotesAndMidiNotesSoundTheSame) {
  Runner notes;
  Runner midi;
  // Plays the same audio but gets no note. Without it, a plugin ignoring both dialects would still
  // make the other two equal.
  Runner silent;
  for (Runner* runner : {&notes, &midi, &silent}) {
    runner->start();
    ClapEventList setUp;
    setUp.add(makeParamValue(0, kMidiTrig, 1.0));
    setUp.add(makeParamValue(0, 16, 1.0));  // Threshold: no audio trigger
    runner->run(kBlock, setUp);
  }
  ClapEventList clapNote;
  // CLAP carries velocity as 0 to 1, so 100.0 / 127.0 is the counterpart of MIDI velocity 100
  // below. Any rounding difference between the two paths would show in the exact comparison.
  clapNote.add(makeNote(clap::kEventNoteOn, 0, 0, 0, 60, 100.0 / 127.0));
  ClapEventList midiNote;
  midiNote.add(makeMidi(0, 0, 0x90, 60, 100));
  const ClapEventList none;
  notes.run(kBlock, clapNote);
  midi.run(kBlock, midiNote);
  silent.run(kBlock, none);
  // Four further blocks let the sweep run on, so the comparison covers its course and not just the
  // block with the note.
  for (int block = 0; block < 4; ++block)
    for (Runner* runner : {&notes, &midi, &silent}) runner->run(kBlock, none);
  EXPECT_EQ(notes.left, midi.left);
  EXPECT_NE(notes.left, silent.left);
}

// The effect's own changes reach the host as output events of that call:
// with Start=End on, moving End Freq moves Start Freq.
TEST(DrovanelleClap, LinkedChangesAreOutputEvents) {
  Runner runner;
  ClapEventList link;
  link.add(makeParamValue(0, kStartIsEnd, 1.0));
  // Flushed before start(), so the link is already in force when the moving event arrives.
  ASSERT_TRUE(runner.instance.flushParams(link));
  runner.start();
  ClapEventList move;
  move.add(makeParamValue(64, kEndFreq, 0.3));
  runner.run(kBlock, move);
  // The list must hold Start Freq alone. The host's own End Freq change is not echoed back, which
  // would otherwise look like a second edit to the host.
  EXPECT_EQ(valueIds(runner.instance.outputEvents()), std::vector<clap::Id>{kStartFreq});
  EXPECT_EQ(runner.instance.paramValue(kStartFreq), runner.instance.paramValue(kEndFreq));
  EXPECT_EQ(runner.instance.requests().misplacedCalls.load(), 0);
}

TEST(DrovanelleClap, StateRoundTripsThroughOneByteStreamsAndRefusesBrokenBlobs) {
  // Moves one byte per call, so a plugin that takes a single read or write for the whole blob
  // fails here.
  const ClapStreamShape oneByte{1};
  ClapInstance source(module(), kPluginId);
  loadPreset(source, "4");
  ClapEventList edits;
  edits.add(makeParamValue(0, kDryWet, 0.375));
  edits.add(makeParamValue(0, kTrigSync, 3.0));
  ASSERT_TRUE(source.flushParams(edits));
  const std::optional<std::vector<uint8_t>> saved = source.saveState(oneByte);
  ASSERT_TRUE(saved);
  EXPECT_EQ(source.saveState(), saved) << "the stream's shape changes nothing";
  EXPECT_FALSE(source.saveState(ClapStreamShape{1, 100})) << "a write error fails the save";

  ClapInstance target(module(), kPluginId);
  // The reference for the refused loads: the target must still save exactly these bytes after each
  // one.
  const std::vector<uint8_t> fresh = *target.saveState();
  std::vector<uint8_t> truncated(saved->begin(), saved->end() - 1);
  std::vector<uint8_t> foreign = *saved;
  // Flipping one bit of the first byte is enough to make the header foreign while the length stays
  // right.
  foreign[0] ^= 0x20;
  std::vector<uint8_t> longer = *saved;
  longer.push_back(0);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    ClapStreamShape shape;
  } broken[] = {
      {"empty", {}, oneByte},
      {"truncated", truncated, oneByte},
      {"foreign magic", foreign, oneByte},
      {"a byte too many", longer, oneByte},
      {"read error", *saved, ClapStreamShape{1, 200}},
  };
  // One target serves all cases in turn. Loading must be all or nothing, and a case that left
  // something behind fails under its own name.
  for (const auto& c : broken) {
    EXPECT_FALSE(target.loadState(c.bytes, c.shape)) << c.name;
    EXPECT_EQ(target.saveState(), fresh) << c.name << " changed the effect";
  }
  // Taken after the refused loads, so the increase checked below belongs to the successful one.
  const long rescansBefore = target.requests().paramRescans.load();
  ASSERT_TRUE(target.loadState(*saved, oneByte));
  EXPECT_EQ(target.saveState(), saved);
  for (clap::Id id = 0; id < 30; ++id) EXPECT_EQ(target.paramValue(id), source.paramValue(id)) << id;
  EXPECT_EQ(target.paramValue(kDryWet), 0.375);
  EXPECT_GT(target.requests().paramRescans.load(), rescansBefore) << "the host rereads the values";
}

TEST(DrovanelleClap, PresetsAreTheFactoryProgramsFoundThroughDiscovery) {
  const auto* factory = static_cast<const clap::PresetDiscoveryFactory*>(
      module().otherFactory(clap::kPresetDiscoveryFactoryId));
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->count(factory), 1u);
  ClapInstance instance(module(), kPluginId);
  // "7" is accepted here and "8" refused below, which marks the end of the key range.
  loadPreset(instance, "7");
  EXPECT_EQ(instance.valueToText(kTrigSync, *instance.paramValue(kTrigSync)), "Audio");
  const auto* presets =
      static_cast<const clap::PluginPresetLoad*>(instance.extension(clap::kExtPresetLoad));
  const std::vector<uint8_t> before = *instance.saveState();
  // Keys are matched as text: "07" would read as 7 if parsed as a number, yet it must be refused.
  for (const char* key : {"8", "", "07", "x"})
    EXPECT_FALSE(presets->fromLocation(instance.plugin(), clap::kPresetLocationPlugin, nullptr, key))
        << key;
  // "0" is a valid key for the built-in location, so the refusal here is due to the file location.
  EXPECT_FALSE(presets->fromLocation(instance.plugin(), clap::kPresetLocationFile, "/tmp/x", "0"));
  EXPECT_EQ(instance.saveState(), before);
}

// Hosts that leave things out: no transport, no events, blocks of no frames,
// flushes while inactive, no timer support for the editor.
TEST(DrovanelleClap, CarelessHostsGetSoundAndNoCrash) {
  Runner runner;
  ClapEventList early;
  early.add(makeParamValue(0, kDryWet, 0.5));
  ASSERT_TRUE(runner.instance.flushParams(early)) << "flush while inactive";
  EXPECT_EQ(runner.instance.paramValue(kDryWet), 0.5);
  runner.start();
  const ClapEventList none;
  // The beat grid needs host time; without a transport the effect still runs.
  ClapEventList grid;
  grid.add(makeParamValue(0, kTrigSync, 2.0));
  EXPECT_EQ(runner.run(kBlock, grid), clap::kProcessContinue);
  ClapEventList zero;
  zero.add(makeParamValue(0, kDryWet, 0.75));
  zero.add(makeMidi(0, 0, 0x90, 60, 100));
  // The block has no frames but still carries a parameter change and a note, which must be taken
  // in now since there is no later frame to hang them on.
  EXPECT_EQ(runner.run(0, zero), clap::kProcessContinue);
  EXPECT_EQ(runner.instance.paramValue(kDryWet), 0.75) << "a block of no frames takes its events in";
  for (int block = 0; block < 4; ++block) EXPECT_EQ(runner.run(kBlock, none), clap::kProcessContinue);
  // ASSERT stops at the first bad sample; EXPECT could report up to 2560 of them, five blocks of
  // 512.
  for (float sample : runner.left) ASSERT_TRUE(std::isfinite(sample));

  // Offers neither timers, descriptor watching nor a thread check, so the plugin has to cope with
  // each of these being absent.
  ClapHostProfile bare;
  bare.offersTimerSupport = false;
  bare.offersPosixFdSupport = false;
  bare.offersThreadCheck = false;
  ClapInstance timerless(module(), kPluginId, bare);
  const auto* gui = static_cast<const clap::PluginGui*>(timerless.extension(clap::kExtGui));
  ASSERT_NE(gui, nullptr);
  EXPECT_FALSE(gui->create(timerless.plugin(), clap::kWindowApiX11, false));
  bool told = false;
  for (const ClapLogLine& line : timerless.logLines())
    told = told || line.text.find("timer support") != std::string::npos;
  EXPECT_TRUE(told) << "the editor says why it does not open";
  // Called although create() failed, so destroy() must cope with an editor that was never opened.
  gui->destroy(timerless.plugin());
}

TEST(DrovanelleClap, ProcessingAllocatesNothing) {
  Runner runner;
  runner.start();
  loadPreset(runner.instance, "7");
  // Half a beat before the end of a 4/4 bar that began at beat 0. The same transport is sent with
  // each block, so the song position does not advance.
  ClapSongPosition song;
  song.tempo = 128.0;
  song.beats = 3.5;
  song.barStartBeats = 0.0;
  song.timeSignature = ClapTimeSignature{4, 4};
  const clap::TransportEvent transport = makeTransport(0, song);
  // In order of time, as CLAP requires, with the note-off at 400 following its note-on at 300.
  // Together they take the sync, linking, parameter and note paths through the measured blocks.
  ClapEventList events;
  events.add(makeParamValue(0, kTrigSync, 2.0));
  events.add(makeParamValue(100, kStartIsEnd, 1.0));
  events.add(makeParamValue(200, kEndFreq, 0.4));
  events.add(makeMidi(300, 0, 0x90, 64, 90));
  events.add(makeNote(clap::kEventNoteOff, 400, 0, 0, 64, 0.0));
  // A first block outside the watch, so that the count covers steady running and not work done
  // once at the start.
  runner.run(kBlock, events, &transport);
  AllocationWatch watch;
  for (int block = 0; block < 8; ++block) runner.run(kBlock, events, &transport);
  // Stopped before the expectation, so nothing the test framework allocates is counted.
  watch.stop();
  EXPECT_EQ(watch.count(), 0);
}

// The thread checks debug builds make: a host that keeps CLAP's threads hears
// nothing; calls on the wrong thread are reported in its log, by name.
TEST(DrovanelleClap, DebugBuildsReportCallsOnTheWrongThread) {
  // A separate build of the plugin with the thread checks in it; module() is not used here.
  static const ClapModule checked(DROVANELLE_CLAP_THREAD_CHECKED, ClapModule::Unload::kNever);
  ClapInstance instance(checked, kPluginId);
  // Collects the misbehaviour lines afresh on each call, in the order logged, and leaves other
  // severities out so ordinary messages do not disturb the exact comparison.
  const auto misplaced = [&] {
    std::vector<std::string> lines;
    for (const ClapLogLine& line : instance.logLines())
      if (line.severity == clap::kLogHostMisbehaving) lines.push_back(line.text);
    return lines;
  };
  ClapEventList change;
  change.add(makeParamValue(0, kDryWet, 0.5));
  ASSERT_TRUE(instance.flushParams(change));
  ASSERT_TRUE(instance.saveState());
  // Activation and the start of processing are separate steps here, unlike in Runner, so a flush
  // can be made in the state between them: active but not yet processing.
  ASSERT_TRUE(instance.activate(kRate, 1, kBlock));
  ASSERT_TRUE(instance.flushParams(change)) << "active: as the audio thread";
  ASSERT_TRUE(instance.startProcessing());
  std::vector<float> left(kBlock);
  std::vector<float> right(kBlock);
  // The same buffers serve as input and output, so this block is also processed in place.
  float* channels[2] = {left.data(), right.data()};
  instance.process(channels, channels, kBlock, change);
  // Checked before the deliberate mistakes below, so those cannot hide a false report from a
  // well-behaved host.
  EXPECT_EQ(misplaced(), std::vector<std::string>{});

  // Joining before the next call fixes the order of the two reports and ends the thread before the
  // log is read.
  std::thread([&] { instance.paramInfo(0); }).join();
  // Sent straight through the plugin's function pointer from the test's own thread, past the
  // instance that would present it as the audio thread. The block has no ports, transport or event
  // lists.
  const clap::Process block{0, kBlock, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr};
  instance.plugin()->process(instance.plugin(), &block);
  EXPECT_EQ(misplaced(), (std::vector<std::string>{"params get_info called off the main thread",
                                                   "process called off the audio thread"}));
}

}  // namespace
