// The VST 3 host support on the gain fixture, loaded from its bundle through
// its entry points as a host loads a plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/vst3/vst3_host_error.h"
#include "hosts/vst3/vst3_instance.h"
#include "hosts/vst3/vst3_module.h"
#include "hosts/vst3/vst3_preset_state.h"
#include "tests/support/allocation_watch.h"

namespace {

// This is also the block size the instances are prepared for, so offsets run from 0 to 255.
constexpr int32_t kFrames = 256;

// A stereo block of ones through the instance; the left channel of the result.
std::vector<float> processOnes(Vst3Instance& instance, int32_t frames = kFrames) {
  // With an input of ones each output sample is the gain at that frame.
  std::vector<float> left(frames, 1.0f), right(frames, 1.0f);
  // The outputs start at -9, so a sample the plug-in fails to write shows up in the result.
  std::vector<float> outLeft(frames, -9.0f), outRight(frames, -9.0f);
  float* inputs[2] = {left.data(), right.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  EXPECT_EQ(instance.process(inputs, outputs, frames), vst3::kResultOk);
  // Both channels must agree, which is why returning the left one is enough.
  EXPECT_EQ(outLeft, outRight);
  return outLeft;
}

// Runs of equal samples, as (first frame, value).
std::vector<std::pair<int32_t, float>> segments(const std::vector<float>& samples) {
  // The samples 1, 1, 0.5, 0.5 become {0, 1} and {2, 0.5}. Values are compared exactly, an earlier
  // value that returns starts a new run, and no samples give no runs. The length of the last run
  // isn't recorded.
  std::vector<std::pair<int32_t, float>> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (runs.empty() || runs.back().second != samples[i]) {
      runs.emplace_back(static_cast<int32_t>(i), samples[i]);
    }
  }
  return runs;
}

// The module is declared first so that it outlives the instance made from it.
class Vst3Loader : public ::testing::Test {
 protected:
  Vst3Module module{VST3_FIXTURE_BUNDLE};
  Vst3Instance instance{module};

  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so the tests can use the instance without
    // checking it again.
    ASSERT_TRUE(instance.created()) << instance.creationProblem();
    ASSERT_EQ(instance.prepare(48000.0, kFrames), vst3::kResultOk);
  }
};

TEST_F(Vst3Loader, EnumeratesTheFactorysClasses) {
  // The path follows the bundle layout for Linux on x86-64, so this expectation holds on that
  // platform only.
  EXPECT_EQ(module.binaryPath(),
            std::string(VST3_FIXTURE_BUNDLE) + "/Contents/x86_64-linux/GainFixture.so");
  EXPECT_EQ(module.factoryInfo().vendor, "Fixture Works");
  EXPECT_EQ(module.factoryInfo().email, "fixture@fixture.invalid");
  EXPECT_EQ(module.factoryInfo().flags, vst3::PFactoryInfo::kUnicode);
  ASSERT_EQ(module.classes().size(), 2u);
  const Vst3ClassInfo& effect = module.classes()[0];
  EXPECT_EQ(effect.category, vst3::kAudioEffectClass);
  EXPECT_EQ(effect.name, "Gain Fixture");
  EXPECT_EQ(effect.version, "1.2.3");
  EXPECT_EQ(effect.subCategories, "Fx");
  EXPECT_EQ(effect.cardinality, vst3::kManyInstances);
  EXPECT_EQ(effect.classFlags, vst3::kDistributable);
  EXPECT_EQ(module.classes()[1].category, vst3::kComponentControllerClass);
  // The addresses are compared: the result points into the module's own list and isn't a copy.
  EXPECT_EQ(module.firstAudioEffect(), &effect);
  EXPECT_NE(effect.cid, module.classes()[1].cid);
}

TEST_F(Vst3Loader, MakesAConnectedComponentAndController) {
  // Component and controller are two objects here, so they have to be connected to exchange
  // messages.
  EXPECT_FALSE(instance.singleObject());
  EXPECT_TRUE(instance.connected());
  EXPECT_EQ(instance.mainInputChannels(), 2);
  EXPECT_EQ(instance.mainOutputChannels(), 2);
  EXPECT_EQ(instance.eventInputBuses(), 1);
  ASSERT_EQ(instance.parameterCount(), 3);
  const auto program = instance.parameterInfo(1);
  ASSERT_TRUE(program.has_value());
  EXPECT_EQ(program->title, "Program");
  // Two steps mean three values, 0, 0.5 and 1, one for each program name checked below.
  EXPECT_EQ(program->stepCount, 2);
  EXPECT_NE(program->flags & vst3::ParameterInfo::kIsProgramChange, 0);
  // The indices run from 0 to 2, so 3 is the first one without a parameter.
  EXPECT_FALSE(instance.parameterInfo(3).has_value());
  // The gain shown is twice the normalized value: 0.25 reads as 0.50, and the text 1.5 turns back
  // into 0.75. Text that is no number gives no value.
  EXPECT_EQ(instance.parameterText(0, 0.25), "0.50");
  EXPECT_EQ(instance.parameterFromText(0, "1.5"), 0.75);
  EXPECT_FALSE(instance.parameterFromText(0, "loud").has_value());
  const std::vector<Vst3ProgramList> lists = instance.programLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].name, "Programs");
  EXPECT_EQ(lists[0].programNames, (std::vector<std::string>{"Unity", "Half", "Silent"}));
}

TEST_F(Vst3Loader, ParameterChangesActAtTheirOffsets) {
  struct Case {
    vst3::ParamID id;
    int32_t offset;
    double value;
    std::vector<std::pair<int32_t, float>> expected;
  };
  // The first case changes the whole block, the second leaves frames 0 to 99 at the initial gain
  // of 1, and the third reaches the last sample alone.
  const Case cases[] = {
      {0, 0, 0.25, {{0, 0.5f}}},
      {0, 100, 0.25, {{0, 1.0f}, {100, 0.5f}}},
      {0, kFrames - 1, 1.0, {{0, 1.0f}, {kFrames - 1, 2.0f}}},
      // The program-change parameter selects "Half".
      {1, 10, 0.5, {{0, 1.0f}, {10, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " at " << c.offset);
    // The gain persists between blocks, so each case needs an instance that still has the initial
    // one.
    Vst3Instance fresh(module);
    ASSERT_EQ(fresh.prepare(48000.0, kFrames), vst3::kResultOk);
    ASSERT_TRUE(fresh.inputChanges().add(c.id, c.offset, c.value));
    // The second block is given no changes. A change left in the queue would act again at its
    // offset, while the new gain must hold from frame 0.
    EXPECT_EQ(segments(processOnes(fresh)), c.expected);
    // The changes belonged to that block only.
    EXPECT_EQ(segments(processOnes(fresh)), (std::vector<std::pair<int32_t, float>>{
                                                {0, c.expected.back().second}}));
  }
}

TEST_F(Vst3Loader, AZeroSampleCallOnlyTakesTheChangesIn) {
  // A call without samples has no buffers, yet the gain of 2 * 0.125 = 0.25 must hold from the
  // first frame of the next block.
  ASSERT_TRUE(instance.inputChanges().add(0, 0, 0.125));
  EXPECT_EQ(instance.process(nullptr, nullptr, 0), vst3::kResultOk);
  EXPECT_EQ(segments(processOnes(instance)), (std::vector<std::pair<int32_t, float>>{{0, 0.25f}}));
}

TEST_F(Vst3Loader, NoteEventsArriveAtTheirOffsetsWithVelocity) {
  // While the note is held its velocity is the output level, so frames 64 to 191 carry 0.25 and
  // the level returns to 1 at frame 192.
  ASSERT_TRUE(instance.inputEvents().add(EventList::noteOn(64, 0, 60, 0.25f)));
  ASSERT_TRUE(instance.inputEvents().add(EventList::noteOff(192, 0, 60, 0.0f)));
  EXPECT_EQ(segments(processOnes(instance)),
            (std::vector<std::pair<int32_t, float>>{{0, 1.0f}, {64, 0.25f}, {192, 1.0f}}));
}

TEST_F(Vst3Loader, MidiBecomesEventsOrMappedParameterChanges) {
  struct Case {
    const char* what;
    uint8_t status, data1, data2;
    bool taken;
    std::vector<std::pair<int32_t, float>> expected;
  };
  // The first note has full velocity, 127 / 127 = 1, so its output looks like that of no note, and
  // only the return value shows that it was taken. The bend's two data bytes make one 14-bit
  // value: 0x7F, 0x7F is 16383, the top, and 0, 0 the bottom. Messages that aren't taken must
  // leave the output alone.
  const Case cases[] = {
      {"note on", 0x91, 60, 127, true, {{0, 1.0f}}},
      {"note on, soft", 0x90, 60, 32, true, {{0, 1.0f}, {40, 32.0f / 127.0f}}},
      // Pitch bend is mapped to the gain; the top of its range is gain 2.
      {"pitch bend", 0xE3, 0x7F, 0x7F, true, {{0, 1.0f}, {40, 2.0f}}},
      {"pitch bend, bottom", 0xE0, 0, 0, true, {{0, 1.0f}, {40, 0.0f}}},
      {"unmapped controller", 0xB0, 1, 64, false, {{0, 1.0f}}},
      {"program change", 0xC0, 3, 0, false, {{0, 1.0f}}},
  };
  // Before activation the controller's mapping is not known yet.
  Vst3Instance unprepared(module);
  // The same kind of message is accepted below once prepare has run.
  EXPECT_FALSE(unprepared.addMidi(0, 0xE0, 0, 64));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vst3Instance fresh(module);
    ASSERT_EQ(fresh.prepare(48000.0, kFrames), vst3::kResultOk);
    EXPECT_EQ(fresh.addMidi(40, c.status, c.data1, c.data2), c.taken);
    EXPECT_EQ(segments(processOnes(fresh)), c.expected);
  }
  // A note-on without velocity ends the note.
  ASSERT_TRUE(instance.addMidi(10, 0x90, 60, 32));
  // Read as a note with velocity 0, this message would silence the output from frame 20 on instead
  // of bringing back 1.
  ASSERT_TRUE(instance.addMidi(20, 0x90, 60, 0));
  EXPECT_EQ(segments(processOnes(instance)),
            (std::vector<std::pair<int32_t, float>>{{0, 1.0f}, {10, 32.0f / 127.0f}, {20, 1.0f}}));
}

TEST_F(Vst3Loader, HostTimeReachesThePluginAndItsOutputChangesComeBack) {
  vst3::ProcessContext time{};
  time.state = vst3::ProcessContext::kTempoValid;
  time.sampleRate = 48000.0;
  time.tempo = 132.0;
  // The instance is handed a pointer, so the context stays alive until it is replaced by null
  // below.
  instance.setProcessContext(&time);
  processOnes(instance);
  const ParamValueQueue* seen = instance.outputChanges().find(2);
  ASSERT_NE(seen, nullptr);
  // The interface declares getPointCount without const, so the constness of the queue found has to
  // be cast away for this read.
  ASSERT_EQ(const_cast<ParamValueQueue*>(seen)->getPointCount(), 1);
  EXPECT_EQ(seen->point(0).sampleOffset, 0);
  // The fixture reports the tempo divided by 1000 through parameter 2: 132 becomes 0.132.
  EXPECT_DOUBLE_EQ(seen->point(0).value, 0.132);

  instance.setProcessContext(nullptr);
  processOnes(instance);
  // Without a context the fixture reports nothing. Finding no queue also shows that the output
  // changes of the previous block were cleared.
  EXPECT_EQ(instance.outputChanges().find(2), nullptr);
}

TEST_F(Vst3Loader, StateRoundTripsIntoANewInstance) {
  // The program sets the gain to 0.5 at frame 0, then the gain parameter raises it to 2 * 0.375 =
  // 0.75 at frame 7. The state must keep the later gain as well as the program.
  ASSERT_TRUE(instance.inputChanges().add(1, 0, 0.5));
  ASSERT_TRUE(instance.inputChanges().add(0, 7, 0.375));
  EXPECT_EQ(segments(processOnes(instance)),
            (std::vector<std::pair<int32_t, float>>{{0, 0.5f}, {7, 0.75f}}));
  const auto state = instance.componentState();
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->size(), 12u);

  Vst3Instance restored(module);
  ASSERT_TRUE(restored.created());
  // The state goes in before prepare, so the gain must survive activation and hold from the first
  // frame.
  ASSERT_EQ(restored.setComponentState(*state), vst3::kResultOk);
  ASSERT_EQ(restored.prepare(48000.0, kFrames), vst3::kResultOk);
  EXPECT_EQ(processOnes(restored), std::vector<float>(kFrames, 0.75f));
  // The controller was handed the component's state.
  EXPECT_DOUBLE_EQ(restored.parameter(0), 0.375);
  EXPECT_DOUBLE_EQ(restored.parameter(1), 0.5);
  EXPECT_EQ(restored.componentState(), state);

  // Five of the twelve bytes are too few. The refusal must also leave the earlier state whole, not
  // partly overwritten.
  const std::vector<uint8_t> cut(state->begin(), state->begin() + 5);
  EXPECT_NE(restored.setComponentState(cut), vst3::kResultOk);
  EXPECT_EQ(restored.componentState(), state);
}

TEST_F(Vst3Loader, StateTravelsThroughAPresetFile) {
  ASSERT_TRUE(instance.inputChanges().add(0, 0, 0.375));
  processOnes(instance);
  // The preset passes through its file bytes, so writer and reader are both tested, not just the
  // structure in memory.
  const std::vector<uint8_t> file = writeVst3Preset(presetOf(instance));

  Vst3Instance restored(module);
  loadPreset(restored, readVst3Preset(file));
  ASSERT_EQ(restored.prepare(48000.0, kFrames), vst3::kResultOk);
  EXPECT_EQ(processOnes(restored), std::vector<float>(kFrames, 0.75f));

  struct Case {
    const char* what;
    Vst3Preset preset;
    const char* reason;
  };
  const std::vector<uint8_t> state = *instance.componentState();
  // Each preset breaks one condition: the class id is that of the controller, the component chunk
  // is absent, or its data is too short.
  const Case refused[] = {
      {"another class", {module.classes()[1].cid, {{kComponentStateChunk, state}}}, "another plug-in"},
      {"no component state", {instance.classId(), {{kControllerStateChunk, state}}}, "no component state"},
      {"a state cut short", {instance.classId(), {{kComponentStateChunk, {1, 2, 3}}}}, "refuses"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    try {
      loadPreset(restored, c.preset);
      // Reached only if loading didn't throw.
      ADD_FAILURE() << "loaded";
    } catch (const Vst3PresetError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
    // All cases use the same instance, so a refused preset that changed it would show here.
    EXPECT_EQ(restored.componentState(), state);
  }
}

TEST_F(Vst3Loader, TheHostsBlockPathDoesNotAllocate) {
  // The buffers are made before the watch starts, so their allocations aren't counted. Both
  // channels share one buffer on each side.
  std::vector<float> in(kFrames, 1.0f), out(kFrames);
  float* channels[2] = {in.data(), in.data()};
  float* outputs[2] = {out.data(), out.data()};
  vst3::ProcessContext time{};
  time.state = vst3::ProcessContext::kTempoValid;
  time.tempo = 90.0;
  instance.setProcessContext(&time);
  AllocationWatch watch;
  // The gain changes fall at 0, 3, 6 and 9. In the last two blocks the pitch bend at 5, mapped to
  // the same parameter, is therefore added after a change with a later offset.
  for (int block = 0; block < 4; ++block) {
    instance.inputChanges().add(0, 3 * block, 0.5);
    instance.inputChanges().add(1, 0, 0.0);
    instance.inputEvents().add(EventList::noteOn(block, 0, 60, 0.5f));
    instance.addMidi(5, 0xE0, 0, 64);
    instance.addMidi(6, 0x80, 60, 0);
    instance.process(channels, outputs, kFrames);
    instance.process(nullptr, nullptr, 0);
  }
  // The watch stops before the expectation, so that allocations by the test framework don't count.
  // For the same reason nothing is checked inside the loop.
  watch.stop();
  EXPECT_EQ(watch.count(), 0);
}

TEST(Vst3LoaderErrors, ABadModuleIsAnErrorNotACrash) {
  const std::filesystem::path scratch = VST3_TEST_SCRATCH;
  std::filesystem::create_directories(scratch / "Empty.vst3");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // module is loaded.
  std::ofstream(scratch / "text.so") << "not a shared object\n";
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {(scratch / "missing.vst3").string(), "cannot be loaded"},
      {(scratch / "text.so").string(), "cannot be loaded"},
      {(scratch / "Empty.vst3").string(), "the bundle has no binary"},
      {VST3_NO_ENTRY_BUNDLE, "exports no ModuleEntry"},
      {VST3_REFUSING_BUNDLE, "ModuleEntry refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      // The constructor does the loading and reports a failure by throwing, so no half-loaded
      // module is left to use.
      Vst3Module module(c.path);
      ADD_FAILURE() << "loaded";
    } catch (const Vst3HostError& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the path.
      EXPECT_EQ(message.rfind(c.path, 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

}  // namespace
