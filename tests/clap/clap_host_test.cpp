// The CLAP host library against the fixture module (fixture_plugin.cpp),
// loaded through its entry as a host loads it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "formats/clap/abi/latency.h"
#include "formats/clap/abi/log.h"
#include "formats/clap/abi/presets.h"
#include "formats/clap/abi/state.h"
#include "formats/clap/abi/timer_support.h"
#include "hosts/clap/clap_event_list.h"
#include "hosts/clap/clap_events.h"
#include "hosts/clap/clap_host_error.h"
#include "hosts/clap/clap_instance.h"
#include "hosts/clap/clap_module.h"
#include "hosts/clap/clap_streams.h"
#include "tests/support/allocation_watch.h"

namespace {

// Runs the hosting classes against the fixture modules and compares what comes back: parameter
// values, output events, log lines and request counters. Most tests load a ClapModule, put a
// ClapInstance on it, and then either activate and process blocks or flush events without audio.
// StereoBlock and flushValues wrap those two routes. Modules are declared before the instances
// that use them, so the instances are destroyed first. The stream test needs no module and calls
// the memory streams directly.
constexpr char kGainPlugin[] = "org.drovanelle.fixture.gain";
constexpr char kMonoPlugin[] = "org.drovanelle.fixture.gain-mono";
// These are parameter ids, not positions: polarity has id 20 but sits at index 1. The last note,
// tempo and beats are values the fixture reports back, so reading them shows what reached it.
constexpr clap::Id kGain = 10;
constexpr clap::Id kPolarity = 20;
constexpr clap::Id kLastNote = 30;
constexpr clap::Id kTempo = 40;
constexpr clap::Id kBeats = 41;
// Serves both as the largest block passed to activate or resume and as the length of the blocks
// run here. Event offsets must stay below it; the largest used is 40.
constexpr uint32_t kFrames = 64;

// What the fixture logged about calls on the wrong thread.
std::string misbehaviour(const ClapInstance& instance) {
  // An empty result means no such line was logged. Comparing the joined text with "" makes a
  // failing test print the messages themselves.
  std::string lines;
  for (const ClapLogLine& line : instance.logLines())
    if (line.severity == clap::kLogHostMisbehaving) lines += line.text + "\n";
  return lines;
}

// Matches a whole line, not a part of one, and ignores the severity.
bool logged(const ClapInstance& instance, const std::string& text) {
  for (const ClapLogLine& line : instance.logLines())
    if (line.text == text) return true;
  return false;
}

// Must be called while the instance is not processing, because flushParams returns false then. The
// ASSERT leaves only this helper, so the calling test goes on after a failure.
void flushValues(ClapInstance& instance,
                 std::initializer_list<std::pair<clap::Id, double>> values) {
  ClapEventList events;
  for (const auto& [id, value] : values) events.add(makeParamValue(0, id, value));
  ASSERT_TRUE(instance.flushParams(events));
}

// A stereo block of constant input and the channel arrays to hand over.
struct StereoBlock {
  // The output starts at 9.0, a value no test expects, so a frame that the plug-in leaves
  // unwritten cannot pass for a correct one.
  explicit StereoBlock(float level)
      : input(2, std::vector<float>(kFrames, level)),
        output(2, std::vector<float>(kFrames, 9.0f)) {}
  // Both arrays are null until run() points them at this object's own vectors, which it does again
  // for each block.
  float* in[2] = {nullptr, nullptr};
  float* out[2] = {nullptr, nullptr};
  std::vector<std::vector<float>> input;
  std::vector<std::vector<float>> output;

  // The instance must already be processing, through startProcessing() or resume(). A null
  // transport tells the plug-in that the host has none to offer.
  clap::ProcessStatus run(ClapInstance& instance, const ClapEventList& events,
                          const clap::TransportEvent* transport = nullptr) {
    for (int c = 0; c < 2; ++c) {
      in[c] = input[c].data();
      out[c] = output[c].data();
    }
    return instance.process(in, out, kFrames, events, transport);
  }
};

TEST(ClapHost, ListsDescriptorsAndPortsAndUnloadsTheModule) {
  {
    ClapModule module(CLAP_FIXTURE_NONE);
    const std::vector<ClapPluginDescription> plugins = module.plugins();
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0].id, kGainPlugin);
    EXPECT_EQ(plugins[0].name, "Fixture Gain");
    EXPECT_EQ(plugins[0].vendor, "Vandrek");
    EXPECT_EQ(plugins[0].version, "0.3.1");
    EXPECT_EQ(plugins[0].features, (std::vector<std::string>{"audio-effect", "stereo"}));
    EXPECT_EQ(plugins[1].id, kMonoPlugin);
    EXPECT_EQ(plugins[1].features, (std::vector<std::string>{"audio-effect"}));
    // Asking for the plug-in factory by its id gives the same object that factory() returns, and a
    // factory the module lacks gives null.
    EXPECT_EQ(module.otherFactory(clap::kPluginFactoryId), &module.factory());
    EXPECT_EQ(module.otherFactory(clap::kPresetDiscoveryFactoryId), nullptr);

    const struct {
      const char* id;
      uint32_t channels;
      const char* type;
    } layouts[] = {{kGainPlugin, 2, "stereo"}, {kMonoPlugin, 1, "mono"}};
    for (const auto& layout : layouts) {
      SCOPED_TRACE(layout.id);
      ClapInstance instance(module, layout.id);
      for (bool input : {true, false}) {
        const std::vector<ClapAudioPort> ports = instance.audioPorts(input);
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_EQ(ports[0].channelCount, layout.channels);
        EXPECT_EQ(ports[0].portType, layout.type);
        EXPECT_EQ(ports[0].flags, uint32_t{clap::kAudioPortIsMain});
        // The pair names the port on the other side that may share its buffer: the input port
        // points to id 2 and the output port to id 1.
        EXPECT_EQ(ports[0].inPlacePair, input ? 2u : 1u);
      }
      const std::vector<ClapNotePort> notes = instance.notePorts(true);
      ASSERT_EQ(notes.size(), 1u);
      // The dialects are a bit mask, and comparing the whole mask also rules out further dialects.
      EXPECT_EQ(notes[0].supportedDialects, clap::kNoteDialectClap | clap::kNoteDialectMidi);
      EXPECT_TRUE(instance.notePorts(false).empty());
      EXPECT_STREQ(instance.plugin()->desc->id, layout.id);
      ASSERT_TRUE(instance.activate(48000.0, 1, kFrames));
      EXPECT_TRUE(instance.active());
      EXPECT_EQ(instance.inputChannels(), layout.channels);
      EXPECT_EQ(instance.outputChannels(), layout.channels);
      EXPECT_EQ(instance.latency(), 0u);
      EXPECT_EQ(misbehaviour(instance), "");
    }
    // Without an ID the instance is the module's first plug-in.
    EXPECT_EQ(ClapInstance(module).pluginId(), kGainPlugin);
  }
  // Holds only after the inner scope has ended, since the module object living there keeps the
  // file loaded.
  EXPECT_FALSE(ClapModule::isResident(CLAP_FIXTURE_NONE));
}

// Two module objects of one file are alive together, each with a working instance. All four
// objects die at the end of the loop body, instances before modules, so the second round has to
// initialise the file again from nothing.
TEST(ClapHost, ModulesOfOneFileShareOneInitialisation) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first" : "after the last module was gone");
    ClapModule first(CLAP_FIXTURE_NONE);
    ClapModule second(CLAP_FIXTURE_NONE);
    ClapInstance fromFirst(first);
    ClapInstance fromSecond(second, kMonoPlugin);
    EXPECT_EQ(fromSecond.audioPorts(true).at(0).channelCount, 1u);
  }
}

TEST(ClapHost, ParameterEventsActAtTheirOffsetsOnAnAudioThreadOfItsOwn) {
  ClapModule module(CLAP_FIXTURE_NONE);
  ClapInstance instance(module);
  ASSERT_TRUE(instance.activate(48000.0, 1, kFrames));
  ClapEventList events;
  // The later event is added first. CLAP wants input events sorted by time, so the output expected
  // below depends on the list being brought into order before the plug-in reads it.
  events.add(makeParamValue(40, kPolarity, 1.0));
  events.add(makeParamValue(20, kGain, 2.0));
  StereoBlock block(0.5f);
  // Starts as an error so that the check below fails if the thread leaves before it has processed
  // anything.
  clap::ProcessStatus status = clap::kProcessError;
  // CLAP assigns starting, processing, resetting and stopping to the audio thread, while
  // activation stays on the main thread. An ASSERT in the lambda ends only the lambda.
  std::thread audio([&] {
    ASSERT_TRUE(instance.startProcessing());
    status = block.run(instance, events);
    instance.reset();
    instance.stopProcessing();
  });
  // The join has to come before the status and the output are read, because the other thread
  // writes both.
  audio.join();
  EXPECT_EQ(status, clap::kProcessContinue);
  for (int c = 0; c < 2; ++c)
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
      // The input is 0.5 and passes unchanged until frame 20. There the gain of 2 makes it 1.0,
      // and from frame 40 the inverted polarity makes it -1.0.
      const float expected = frame < 20 ? 0.5f : frame < 40 ? 1.0f : -1.0f;
      ASSERT_EQ(block.output[c][frame], expected) << "channel " << c << " frame " << frame;
    }
  EXPECT_EQ(instance.paramValue(kGain), 2.0);
  EXPECT_EQ(misbehaviour(instance), "");
  EXPECT_EQ(instance.requests().misplacedCalls.load(), 0);
}

TEST(ClapHost, BlocksWithEventsAndTheTransportAllocateNothing) {
  ClapModule module(CLAP_FIXTURE_NONE);
  ClapInstance instance(module);
  ASSERT_TRUE(instance.resume(48000.0, kFrames));
  ClapEventList events;
  events.add(makeParamValue(3, kGain, 0.5));
  events.add(makeNote(clap::kEventNoteOn, 9, 0, 0, 60, 1.0));
  events.add(makeMidi(30, 0, 0x90, 62, 90));
  ClapSongPosition position;
  position.tempo = 120.0;
  position.beats = 0.0;
  StereoBlock block(0.5f);
  // One block runs before the watch begins, so whatever the first block sets up is not counted.
  block.run(instance, events);
  int allocations = 0;
  {
    AllocationWatch watch;
    for (int round = 0; round < 32; ++round) {
      const clap::TransportEvent transport = makeTransport(0, position);
      block.run(instance, events, &transport);
      // Moves the song position on so that the transport differs between rounds; 32 steps of
      // 0.0625 add up to 2 beats.
      position.beats = *position.beats + 0.0625;
    }
    // Counting ends before the test macros run again, because those may allocate themselves.
    watch.stop();
    allocations = watch.count();
  }
  EXPECT_EQ(allocations, 0);
  // The CLAP note at 9 and the MIDI note at 30 give one report each. The list holds the last
  // block's events alone; 33 blocks would otherwise have left 66.
  EXPECT_EQ(instance.outputEvents().size(), 2u);
}

TEST(ClapHost, NoteEventsReachThePluginAtTheirOffsets) {
  // In MIDI a note on with velocity 0 means note off, so that case expects the same as the CLAP
  // note off. Status 0x93 is a note on for the fourth channel, which shows that the report does
  // not depend on the first channel.
  const struct {
    const char* name;
    std::function<void(ClapEventList&)> add;
    // Empty when the plug-in must send nothing; otherwise the offset of the incoming note, which
    // the report has to carry too.
    std::optional<uint32_t> reportedAt;
    double lastNote;
  } cases[] = {
      {"CLAP note on",
       [](ClapEventList& e) { e.add(makeNote(clap::kEventNoteOn, 10, 0, 0, 64, 0.8)); }, 10, 64},
      {"MIDI note on", [](ClapEventList& e) { e.add(makeMidi(5, 0, 0x93, 70, 100)); }, 5, 70},
      {"MIDI note on with velocity 0", [](ClapEventList& e) { e.add(makeMidi(5, 0, 0x90, 70, 0)); },
       std::nullopt, 0},
      {"CLAP note off",
       [](ClapEventList& e) { e.add(makeNote(clap::kEventNoteOff, 3, 0, 0, 64, 0.5)); },
       std::nullopt, 0},
  };
  ClapModule module(CLAP_FIXTURE_NONE);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // A new instance for each case keeps the last note at 0 until the case's own event arrives.
    ClapInstance instance(module);
    ASSERT_TRUE(instance.activate(44100.0, 1, kFrames));
    ASSERT_TRUE(instance.startProcessing());
    ClapEventList events;
    test.add(events);
    StereoBlock block(0.25f);
    block.run(instance, events);
    instance.stopProcessing();
    const ClapEventList& sent = instance.outputEvents();
    ASSERT_EQ(sent.size(), test.reportedAt ? 1u : 0u);
    if (test.reportedAt) {
      // The lookup gives null when the event is of another type, so it is checked before its
      // fields are read.
      const auto* report = sent.as<clap::ParamValueEvent>(0, clap::kEventParamValue);
      ASSERT_NE(report, nullptr);
      EXPECT_EQ(report->header.time, *test.reportedAt);
      EXPECT_EQ(report->paramId, kLastNote);
      EXPECT_EQ(report->value, test.lastNote);
    }
    EXPECT_EQ(instance.paramValue(kLastNote), test.lastNote);
  }
}

// Checks the transport twice: in the record that makeTransport builds and, through the tempo and
// beats parameters, in what the plug-in read from it.
TEST(ClapHost, TheTransportArrivesFlaggedByWhatTheHostKnows) {
  ClapSongPosition full;
  full.tempo = 96.0;
  full.beats = 8.5;
  full.barStartBeats = 8.0;
  full.barNumber = 2;
  full.seconds = 5.3125;
  full.timeSignature = ClapTimeSignature{3, 4};
  // Setting nothing but the tempo still yields the playing flag, because a position counts as
  // playing unless told otherwise. The stopped case therefore clears it explicitly.
  ClapSongPosition tempoOnly;
  tempoOnly.tempo = 140.0;
  ClapSongPosition stopped;
  stopped.playing = false;
  stopped.beats = -0.25;
  const struct {
    const char* name;
    // When empty, no record is built and run() gets a null transport; the flags of that row are
    // not compared.
    std::optional<ClapSongPosition> position;
    uint32_t flags;
    double tempo;
    double beats;
  } cases[] = {
      {"everything", full,
       clap::kTransportIsPlaying | clap::kTransportHasTempo | clap::kTransportHasBeatsTimeline |
           clap::kTransportHasSecondsTimeline | clap::kTransportHasTimeSignature,
       96.0, 8.5},
      {"the tempo alone", tempoOnly, clap::kTransportIsPlaying | clap::kTransportHasTempo, 140.0,
       0.0},
      {"stopped before the first beat", stopped, clap::kTransportHasBeatsTimeline, 0.0, -0.25},
      {"no transport", std::nullopt, 0, 0.0, 0.0},
  };
  ClapModule module(CLAP_FIXTURE_NONE);
  ClapInstance instance(module);
  ASSERT_TRUE(instance.resume(44100.0, kFrames));
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    std::optional<clap::TransportEvent> transport;
    if (test.position) {
      transport = makeTransport(0, *test.position);
      EXPECT_EQ(transport->flags, test.flags);
      // The header must give the size of the whole record, since CLAP events are read and copied
      // by that size.
      EXPECT_EQ(transport->header.size, sizeof(clap::TransportEvent));
    }
    ClapEventList none;
    StereoBlock block(0.0f);
    block.run(instance, none, transport ? &*transport : nullptr);
    instance.stopProcessing();
    // Nothing may linger from the case before: the tempo goes from 140 back to 0 once a position
    // without a tempo arrives.
    EXPECT_EQ(instance.paramValue(kTempo), test.tempo);
    EXPECT_EQ(instance.paramValue(kBeats), test.beats);
    // Leaves the instance processing again, as the next case needs, and as suspend() finds it
    // after the last one.
    ASSERT_TRUE(instance.startProcessing());
  }
  const clap::TransportEvent record = makeTransport(0, full);
  // Positions carry 31 fractional bits: 8 beats, and 5.3125 = 85/16 seconds.
  EXPECT_EQ(record.barStart, int64_t{8} << 31);
  EXPECT_EQ(record.barNumber, 2);
  // Dividing by 16 uses up four of the 31 fractional bits, so 85/16 seconds becomes 85 shifted
  // left by 27, with no rounding.
  EXPECT_EQ(record.songPositionSeconds, int64_t{85} << 27);
  EXPECT_EQ(record.timeSignatureNumerator, 3);
  // Undoes resume() in one call: processing stops and the instance is deactivated.
  instance.suspend();
  EXPECT_FALSE(instance.processing());
  EXPECT_FALSE(instance.active());
}

TEST(ClapHost, FlushAppliesEventsWithoutAudioOnTheRightThread) {
  ClapModule module(CLAP_FIXTURE_NONE);
  ClapInstance instance(module);
  // The instance is not active yet. CLAP places a flush on the main thread while a plug-in is
  // inactive and on the audio thread once it is active, so both states are tried and the log is
  // checked at the end.
  flushValues(instance, {{kGain, 0.75}});
  EXPECT_EQ(instance.paramValue(kGain), 0.75);

  ASSERT_TRUE(instance.activate(44100.0, 1, kFrames));
  ClapEventList notes;
  notes.add(makeNote(clap::kEventNoteOn, 0, 0, 0, 61, 1.0));
  // A flush also carries notes, and the plug-in's answer lands in the same output list that a
  // process call fills.
  ASSERT_TRUE(instance.flushParams(notes));
  EXPECT_EQ(instance.outputEvents().size(), 1u);
  EXPECT_EQ(instance.paramValue(kLastNote), 61.0);

  ASSERT_TRUE(instance.startProcessing());
  // While processing, events have to travel with the process call, so the flush is refused and
  // reported as false.
  EXPECT_FALSE(instance.flushParams(notes)) << "no flush while processing";
  instance.stopProcessing();
  EXPECT_EQ(misbehaviour(instance), "");
}

TEST(ClapHost, TextsAndValuesConvertBothWays) {
  ClapModule module(CLAP_FIXTURE_NONE);
  ClapInstance instance(module);
  EXPECT_EQ(instance.paramCount(), 5u);
  const std::optional<clap::ParamInfo> polarity = instance.paramInfo(1);
  ASSERT_TRUE(polarity);
  EXPECT_EQ(std::string(polarity->name), "Polarity");
  EXPECT_NE(polarity->flags & clap::kParamIsEnum, 0u);
  // With 5 parameters the valid indices are 0 to 4, so 5 is the first one past the end and gives
  // an empty result.
  EXPECT_FALSE(instance.paramInfo(5));

  EXPECT_EQ(instance.valueToText(kGain, 0.5), "0.50");
  EXPECT_EQ(instance.valueToText(kPolarity, 1.0), "Inverted");
  // No parameter has the id 99, which gives an empty result instead of some default text.
  EXPECT_FALSE(instance.valueToText(99, 0.0));
  const struct {
    clap::Id id;
    const char* text;
    // Empty when the text must be refused. "3" is a well-formed number and is refused for the gain
    // all the same, while "1.25" is accepted.
    std::optional<double> value;
  } parses[] = {
      {kGain, "1.25", 1.25},
      {kPolarity, "Normal", 0.0},
      {kGain, "loud", std::nullopt},
      {kGain, "3", std::nullopt},
      {kPolarity, "Sideways", std::nullopt},
  };
  for (const auto& parse : parses) {
    SCOPED_TRACE(parse.text);
    EXPECT_EQ(instance.textToValue(parse.id, parse.text), parse.value);
  }
}

TEST(ClapHost, StateRoundTripsThroughStreamsThatMoveFewBytesAtATime) {
  // The state is 20 bytes long, so saving 3 at a time takes seven calls, the last moving 2 bytes,
  // and loading 7 at a time takes 7, 7 and 6. SIZE_MAX leaves the call size to the plug-in.
  const struct {
    std::size_t saveBytesPerCall;
    std::size_t loadBytesPerCall;
  } shapes[] = {{1, 1}, {3, 7}, {SIZE_MAX, 2}, {8, SIZE_MAX}};
  ClapModule module(CLAP_FIXTURE_NONE);
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.saveBytesPerCall) + "/" +
                 std::to_string(shape.loadBytesPerCall));
    ClapInstance saved(module);
    flushValues(saved, {{kGain, 0.25}, {kPolarity, 1.0}});
    const std::optional<std::vector<uint8_t>> bytes = saved.saveState({shape.saveBytesPerCall});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 20u);
    // The values are loaded into a second instance that never had them set, so they can come only
    // from the saved bytes.
    ClapInstance loaded(module);
    ASSERT_TRUE(loaded.loadState(*bytes, {shape.loadBytesPerCall}));
    EXPECT_EQ(loaded.paramValue(kGain), 0.25);
    EXPECT_EQ(loaded.paramValue(kPolarity), 1.0);
  }
}

TEST(ClapStreams, MoveAtMostTheShapesBytesPerCallAndFailPastTheLimit) {
  const std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6, 7};
  // The first number caps the bytes moved per call, the second the bytes moved in total.
  ClapMemoryInputStream input(bytes, {3, 5});
  const clap::InputStream* in = input.stream();
  uint8_t buffer[8] = {};
  EXPECT_EQ(in->read(in, buffer, sizeof(buffer)), 3);
  // A request below the cap is met exactly, which brings the total to 4 of the 5 allowed.
  EXPECT_EQ(in->read(in, buffer, 1), 1);
  EXPECT_EQ(in->read(in, buffer, sizeof(buffer)), -1)
      << "the next 3 bytes would pass the limit of 5";
  ClapMemoryInputStream whole(bytes, {4});
  EXPECT_EQ(whole.stream()->read(whole.stream(), buffer, sizeof(buffer)), 4);
  EXPECT_EQ(whole.stream()->read(whole.stream(), buffer, sizeof(buffer)), 3);
  // At the end of the data a read returns 0, which a plug-in must tell apart from the -1 of a
  // failure.
  EXPECT_EQ(whole.stream()->read(whole.stream(), buffer, sizeof(buffer)), 0);

  ClapMemoryOutputStream output({2, 5});
  const clap::OutputStream* out = output.stream();
  EXPECT_EQ(out->write(out, bytes.data(), bytes.size()), 2);
  EXPECT_EQ(out->write(out, bytes.data() + 2, 5), 2);
  // Two writes have stored 4 bytes. Another 2 would make 6 and pass the limit of 5, so the call
  // fails and stores nothing, not even the one byte that would fit.
  EXPECT_EQ(out->write(out, bytes.data() + 4, 3), -1);
  EXPECT_EQ(output.bytes(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(ClapHost, ABrokenOrShortStateStreamChangesNothing) {
  ClapModule module(CLAP_FIXTURE_NONE);
  ClapInstance source(module);
  flushValues(source, {{kGain, 0.5}});
  const std::vector<uint8_t> good = source.saveState().value();
  // Two writes of 4 bytes reach the limit of 8, and the third fails long before the 20 bytes are
  // out.
  EXPECT_FALSE(source.saveState({4, 8})) << "a save into a stream that fails must report it";

  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> foreign = good;
  // Only the first byte differs and the length stays right, so the plug-in has to refuse this
  // state by its content.
  foreign[0] = 'X';
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    ClapStreamShape shape;
  } cases[] = {
      {"one byte short", {good.begin(), good.end() - 1}, {}},
      {"empty", {}, {}},
      {"a read error after 8 bytes", good, {4, 8}},
      {"one byte too many", longer, {3}},
      {"another plug-in's state", foreign, {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ClapInstance target(module);
    // Both values differ from those in the source's state, so a load that applied some of it
    // before failing would show.
    flushValues(target, {{kGain, 1.5}, {kPolarity, 1.0}});
    EXPECT_FALSE(target.loadState(test.bytes, test.shape));
    EXPECT_EQ(target.paramValue(kGain), 1.5);
    EXPECT_EQ(target.paramValue(kPolarity), 1.0);
  }
}

TEST(ClapHost, TimersAndDescriptorsRunOnTheMainLoop) {
  ClapModule module(CLAP_FIXTURE_NONE);
  ClapInstance instance(module);
  // The fixture registers its timer and descriptor while the instance is being created, before any
  // turn of the loop.
  EXPECT_EQ(instance.runLoop().timerCount(), 1u);
  EXPECT_EQ(instance.runLoop().fdCount(), 1u);
  // The fixture's timer writes to its pipe; the loop reports the pipe as
  // readable on a later turn.
  for (int turn = 0; turn < 100 && !(logged(instance, "timer") && logged(instance, "fd")); ++turn)
    instance.idle(std::chrono::milliseconds(20));
  // The loop above ends once both lines are there, or after 100 turns of 20 ms, about two seconds,
  // so a line that never comes fails here instead of hanging the test.
  EXPECT_TRUE(logged(instance, "timer"));
  EXPECT_TRUE(logged(instance, "fd"));
  EXPECT_EQ(misbehaviour(instance), "");

  ClapHostProfile withoutTimers;
  // Only timer support is withdrawn, yet the fixture must then have neither a timer nor a watched
  // descriptor, and still run without them.
  withoutTimers.offersTimerSupport = false;
  ClapInstance plain(module, {}, withoutTimers);
  EXPECT_EQ(plain.runLoop().timerCount(), 0u);
  EXPECT_EQ(plain.runLoop().fdCount(), 0u);
  plain.idle(std::chrono::milliseconds(1));
  EXPECT_FALSE(logged(plain, "timer"));
}

// The host's side as a plug-in reaches it: each request is kept, and one made
// on a thread or at a time the interface forbids is counted as misplaced.
TEST(ClapHost, HostExtensionsKeepRequestsAndCountMisplacedOnes) {
  using Counter = std::atomic<long> ClapHostRequests::*;
  // The host returns an untyped pointer, so each caller must cast it to the structure that belongs
  // to the id it asked for.
  const auto extension = [](const clap::Host* host, const char* id) {
    return host->getExtension(host, id);
  };
  const struct {
    const char* name;
    std::function<void(const clap::Host*)> call;
    bool fromWorker;
    // Points to the counter that the call must raise to 1, or is null where no counter is
    // compared. A misplaced request is still kept: a rescan from a worker raises both its own
    // counter and the misplaced one.
    Counter counted;
    // The text recorded for a misplaced call, or null where CLAP allows the call. Requests for a
    // flush, a callback or a restart may come from any thread.
    const char* misplaced;
  } cases[] = {
      {"request_flush from a worker",
       [&](const clap::Host* h) {
         static_cast<const clap::HostParams*>(extension(h, clap::kExtParams))->requestFlush(h);
       },
       true, &ClapHostRequests::flushes, nullptr},
      {"params rescan from a worker",
       [&](const clap::Host* h) {
         static_cast<const clap::HostParams*>(extension(h, clap::kExtParams))
             ->rescan(h, clap::kParamRescanValues);
       },
       true, &ClapHostRequests::paramRescans, "params rescan"},
      {"mark_dirty on the main thread",
       [&](const clap::Host* h) {
         static_cast<const clap::HostState*>(extension(h, clap::kExtState))->markDirty(h);
       },
       false, &ClapHostRequests::dirtyMarks, nullptr},
      {"mark_dirty from a worker",
       [&](const clap::Host* h) {
         static_cast<const clap::HostState*>(extension(h, clap::kExtState))->markDirty(h);
       },
       true, &ClapHostRequests::dirtyMarks, "state mark_dirty"},
      {"latency changed outside activate",
       [&](const clap::Host* h) {
         static_cast<const clap::HostLatency*>(extension(h, clap::kExtLatency))->changed(h);
       },
       false, &ClapHostRequests::latencyChanges, "latency changed outside activate"},
      {"a timer registered from a worker",
       [&](const clap::Host* h) {
         clap::Id timer = clap::kInvalidId;
         static_cast<const clap::HostTimerSupport*>(extension(h, clap::kExtTimerSupport))
             ->registerTimer(h, 30, &timer);
       },
       true, nullptr, "timer register"},
      {"request_callback from a worker", [](const clap::Host* h) { h->requestCallback(h); }, true,
       &ClapHostRequests::callbacks, nullptr},
      {"request_restart", [](const clap::Host* h) { h->requestRestart(h); }, false,
       &ClapHostRequests::restarts, nullptr},
  };
  ClapModule module(CLAP_FIXTURE_NONE);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Counters belong to the instance, so a new one per case lets the checks expect exactly 1.
    ClapInstance instance(module);
    if (test.fromWorker)
      std::thread([&] { test.call(instance.host()); }).join();
    else
      test.call(instance.host());
    if (test.counted != nullptr) {
      EXPECT_EQ((instance.requests().*test.counted).load(), 1);
    }
    EXPECT_EQ(instance.requests().misplacedCalls.load(), test.misplaced != nullptr ? 1 : 0);
    // Without a misplaced call the text is empty and not null.
    EXPECT_STREQ(instance.requests().lastMisplacedCall.load(),
                 test.misplaced != nullptr ? test.misplaced : "");
    // Also shows that the timer asked for by a worker was refused and not merely counted.
    EXPECT_EQ(instance.runLoop().timerCount(), 1u) << "only the fixture's own timer";
    // Gives the host a turn to act on the pending requests before the log is checked for
    // complaints.
    instance.idle();
    EXPECT_EQ(misbehaviour(instance), "");
  }
}

TEST(ClapHost, BrokenModulesAndPluginsAreErrorsNotCrashes) {
  const struct {
    const char* path;
    // A part of the expected message; the full text is printed if it is not found.
    const char* says;
  } modules[] = {
      {"/nonexistent/Missing.clap", "cannot load the plug-in /nonexistent/Missing.clap"},
      {CLAP_FIXTURE_NO_ENTRY, "exports no clap_entry"},
      {CLAP_FIXTURE_OLD_VERSION, "speaks CLAP 0.19.0"},
      {CLAP_FIXTURE_INIT_FAILS, "refused to initialise"},
      {CLAP_FIXTURE_NO_FACTORY, "provides no plug-in factory"},
  };
  for (const auto& broken : modules) {
    SCOPED_TRACE(broken.path);
    try {
      ClapModule module(broken.path);
      // Reached only when the constructor did not throw. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "loaded";
    } catch (const ClapHostError& error) {
      EXPECT_NE(std::string(error.what()).find(broken.says), std::string::npos) << error.what();
    }
    // A failed load must not leave the file in memory, even where its entry was found and then
    // turned down.
    EXPECT_FALSE(ClapModule::isResident(broken.path));
  }

  // This module loads without error; the failure comes only when an instance is created from it.
  ClapModule failing(CLAP_FIXTURE_PLUGIN_INIT_FAILS);
  EXPECT_THROW(ClapInstance{failing}, ClapHostError);
  ClapModule good(CLAP_FIXTURE_NONE);
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument in
  // two.
  EXPECT_THROW((ClapInstance{good, "org.drovanelle.fixture.nothing"}), ClapHostError);
}

}  // namespace
