// Drovanelle.vst3 as a host drives it, loaded from the built bundle through
// its entry points: changes at their offsets, the block-start behaviour of
// the VST 2.4 build, state through streams and preset files, and hosts that
// leave out what the format asks of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/effect/effect_instance.h"
#include "hosts/loader/effect_loader.h"
#include "hosts/vst3/vst3_instance.h"
#include "hosts/vst3/vst3_module.h"
#include "hosts/vst3/vst3_preset_file.h"
#include "hosts/vst3/vst3_preset_state.h"
#include "tests/support/allocation_watch.h"

namespace {

// A block of 441 frames is 10 ms at 44.1 kHz, and 60 blocks make 0.6 s. Several tests below count
// on these numbers.
constexpr int kBlock = 441;
constexpr int kBlocks = 60;
constexpr double kRate = 44100.0;
constexpr vst3::ParamID kDryWet = 11;
constexpr vst3::ParamID kStartFreq = 1;
// Takes a normalized value: with 16 programs, index n is n / 15.
constexpr vst3::ParamID kProgram = 30;
constexpr vst3::ParamID kBypass = 31;

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
  // Compares samples by value and exactly, with no tolerance, so two renders are equal only if
  // every sample is.
  bool operator==(const Stereo&) const = default;
};

// Noise bursts every quarter second: the detector sweeps on each.
Stereo bursts() {
  // 60 blocks of 441 are 26,460 frames, so bursts start at frames 0, 11,025 and 22,050, the first
  // frames of blocks 0, 25 and 50.
  Stereo audio{std::vector<float>(kBlock * kBlocks), std::vector<float>(kBlock * kBlocks)};
  uint32_t seed = 5;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < audio.left.size(); ++i) {
    if (i % 11025 == 0) envelope = 0.8f;
    // The level halves about every 866 frames, close to 20 ms, so each burst has faded almost to
    // nothing when the next one starts.
    envelope *= 0.9992f;
    // The fixed seed and the wrapping 32-bit arithmetic give the same noise on each call, so
    // renders from separate tests and instances can be compared sample by sample.
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    audio.left[i] = envelope * noise;
    // The right channel is the left one inverted at half level, so swapped or summed channels
    // would show.
    audio.right[i] = -0.5f * envelope * noise;
  }
  return audio;
}

class Plugin {
 public:
  Plugin() : instance(module) {}
  // Declared before instance so that it is loaded first and unloaded last; the instance uses the
  // library's code until it is gone.
  Vst3Module module{DROVANELLE_VST3_BUNDLE};
  Vst3Instance instance;
};

// Calls before(block, instance) ahead of each block; a block the callback
// asks to split is processed as two calls, the second with what after()
// queues.
struct BlockPlan {
  // Both callbacks default to doing nothing, since calling an empty std::function throws.
  std::function<void(int, Vst3Instance&)> before = [](int, Vst3Instance&) {};
  // Blocks count from 0, so -1 splits none.
  int splitBlock = -1;
  int splitAt = 0;
  std::function<void(Vst3Instance&)> atSplit = [](Vst3Instance&) {};
};

// The instance must be prepared already and the input must hold at least 26,460 frames per
// channel. Whatever state the instance has carries on from block to block, so comparisons use a
// fresh instance for each render.
Stereo renderVst3(Vst3Instance& instance, const Stereo& input, const BlockPlan& plan = {}) {
  Stereo output{std::vector<float>(input.left.size()), std::vector<float>(input.left.size())};
  for (int block = 0; block < kBlocks; ++block) {
    plan.before(block, instance);
    const auto run = [&](int from, int frames) {
      const std::size_t at = static_cast<std::size_t>(block * kBlock + from);
      // The casts only satisfy the pointer type process() takes. Output goes to buffers of its
      // own, because callers use the same input for several renders.
      float* ins[2] = {const_cast<float*>(&input.left[at]), const_cast<float*>(&input.right[at])};
      float* outs[2] = {&output.left[at], &output.right[at]};
      EXPECT_EQ(instance.process(ins, outs, frames), vst3::kResultOk);
    };
    if (block == plan.splitBlock) {
      run(0, plan.splitAt);
      plan.atSplit(instance);
      // With splitAt at 300 the block becomes calls of 300 and 141 frames, which together cover
      // the same input.
      run(plan.splitAt, kBlock - plan.splitAt);
    } else {
      run(0, kBlock);
    }
  }
  return output;
}

// Returns the first index whose bits differ, or a.size() when none do, which the tests read as
// equal. Comparing bits tells 0.0 from -0.0, which operator== does not. b must be at least as long
// as a.
std::size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return i;
  return a.size();
}

TEST(Vst3Plugin, AChangeAtOffsetZeroEqualsTheVst2BuildsChangeBetweenBlocks) {
  const Stereo input = bursts();
  HostSetup setup;
  std::unique_ptr<EffectInstance> vst2 = loadEffect(DROVANELLE_PLUGIN_PATH, setup);
  // No transport, just as the VST 3 instance below is given no process context; otherwise the two
  // renders would not start from the same terms.
  vst2->setTransport(nullptr);
  vst2->activate(kRate, kBlock);
  vst2->startProcessing();
  Stereo expected{std::vector<float>(input.left.size()), std::vector<float>(input.left.size())};
  for (int block = 0; block < kBlocks; ++block) {
    // This call carries no offset: it lands between two process calls, and its counterpart below
    // is a change at offset 0 of the same block.
    if (block == 20) vst2->setParameterValue(static_cast<int>(kStartFreq), 0.2f);
    if (block == 30) vst2->setParameterValue(static_cast<int>(kDryWet), 0.3f);
    const std::size_t at = static_cast<std::size_t>(block * kBlock);
    float* ins[2] = {const_cast<float*>(&input.left[at]), const_cast<float*>(&input.right[at])};
    float* outs[2] = {&expected.left[at], &expected.right[at]};
    vst2->process(ins, outs, kBlock);
  }

  Plugin plugin;
  ASSERT_EQ(plugin.instance.prepare(kRate, kBlock), vst3::kResultOk);
  BlockPlan plan;
  plan.before = [](int block, Vst3Instance& instance) {
    // The float literals are on purpose the same as above. Widened to double they turn back into
    // the same float, where 0.2 as a double could not be relied on for a bitwise match in general.
    if (block == 20) instance.inputChanges().add(kStartFreq, 0, 0.2f);
    if (block == 30) instance.inputChanges().add(kDryWet, 0, 0.3f);
  };
  const Stereo got = renderVst3(plugin.instance, input, plan);
  EXPECT_EQ(firstDifference(got.left, expected.left), got.left.size());
  EXPECT_EQ(firstDifference(got.right, expected.right), got.right.size());
}

TEST(Vst3Plugin, AChangeInsideABlockActsFromItsOffset) {
  const Stereo input = bursts();
  // Block 25 opens with the second burst, so the signal is still strong 300 frames in and a change
  // of the mix shows at once.
  constexpr int kChanged = 25;
  constexpr int kOffset = 300;
  const auto render = [&](const BlockPlan& plan) {
    Plugin plugin;
    EXPECT_EQ(plugin.instance.prepare(kRate, kBlock), vst3::kResultOk);
    return renderVst3(plugin.instance, input, plan);
  };
  BlockPlan inside;
  inside.before = [](int block, Vst3Instance& instance) {
    if (block == kChanged) instance.inputChanges().add(kDryWet, kOffset, 0.0);
  };
  BlockPlan split;
  split.splitBlock = kChanged;
  split.splitAt = kOffset;
  // Offsets count from the start of each process call, so what was 300 in the whole block is 0 in
  // the second part.
  split.atSplit = [](Vst3Instance& instance) { instance.inputChanges().add(kDryWet, 0, 0.0); };
  BlockPlan atStart;
  atStart.before = [](int block, Vst3Instance& instance) {
    if (block == kChanged) instance.inputChanges().add(kDryWet, 0, 0.0);
  };

  const Stereo unchanged = render({});
  const Stereo changedInside = render(inside);
  EXPECT_EQ(changedInside, render(split)) << "the same as a block that ends at the offset";
  // 25 * 441 + 300 = 11,325.
  const std::size_t changeFrame = static_cast<std::size_t>(kChanged * kBlock + kOffset);
  // Checks both sides of the edge: each frame before 11,325 matches bit for bit, and 11,325 itself
  // already differs.
  EXPECT_EQ(firstDifference(changedInside.left, unchanged.left), changeFrame);
  // The counterpart: the same change at offset 0 shows earlier, so the result above does come from
  // the offset.
  EXPECT_LT(firstDifference(render(atStart).left, unchanged.left), changeFrame);
}

TEST(Vst3Plugin, ProgramChangesReachTheControllerAndTheHostAsOutputChanges) {
  Plugin plugin;
  Vst3Instance& instance = plugin.instance;
  ASSERT_EQ(instance.prepare(kRate, kBlock), vst3::kResultOk);
  const std::vector<Vst3ProgramList> lists = instance.programLists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].programNames.size(), 16u);
  EXPECT_EQ(lists[0].programNames[0], "Banjo Pluck");
  EXPECT_EQ(lists[0].programNames[15], "User 7");

  const double stepFilter = 5.0 / 15.0;
  // The host tells the two halves separately: setParameter is for the controller, and the queued
  // change reaches the processor with the next process call.
  instance.setParameter(kProgram, stepFilter);
  instance.inputChanges().add(kProgram, 0, stepFilter);
  // A call without frames or buffers only delivers changes. The processor takes the program here
  // and reports the values it loaded through the output changes.
  ASSERT_EQ(instance.process(nullptr, nullptr, 0), vst3::kResultOk);
  // Covers the ids below kProgram: each must be reported, even if the new program has the same
  // value as the old one.
  for (vst3::ParamID id = 0; id < 30; ++id) {
    const ParamValueQueue* reported = instance.outputChanges().find(id);
    ASSERT_NE(reported, nullptr) << id;
    // Compared as floats, since the values travel as doubles and may differ beyond float
    // precision.
    EXPECT_FLOAT_EQ(static_cast<float>(reported->point(0).value),
                    static_cast<float>(instance.parameter(id)))
        << "the controller holds what the processor reports, id " << id;
  }
  const ParamValueQueue* program = instance.outputChanges().find(kProgram);
  ASSERT_NE(program, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(program->point(0).value), static_cast<float>(stepFilter));
  EXPECT_TRUE(instance.handler().calls().empty()) << "no restart request while a program loads";
  EXPECT_EQ(instance.parameterText(kProgram, stepFilter), "Step Filter");
}

TEST(Vst3Plugin, StateRoundTripsThroughStreamsAndPresetFiles) {
  const Stereo input = bursts();
  Plugin first;
  ASSERT_EQ(first.instance.prepare(kRate, kBlock), vst3::kResultOk);
  // The program must come first, with a process call of its own after each change: loading it sets
  // the other parameters, and would overwrite 0.33 and 0.7 if it came later.
  for (const auto& [id, value] : {std::pair{kProgram, 3.0 / 15.0}, {kStartFreq, 0.33}, {kDryWet, 0.7}}) {
    first.instance.setParameter(id, value);
    first.instance.inputChanges().add(id, 0, value);
    first.instance.process(nullptr, nullptr, 0);
  }
  const std::optional<std::vector<uint8_t>> state = first.instance.componentState();
  ASSERT_TRUE(state.has_value());
  // State and preset are both taken before the render, so they describe the settings that render
  // starts from.
  const std::vector<uint8_t> presetBytes = writeVst3Preset(presetOf(first.instance));
  const Stereo expected = renderVst3(first.instance, input);

  for (const bool throughFile : {false, true}) {
    Plugin second;
    if (throughFile) {
      loadPreset(second.instance, readVst3Preset(presetBytes));
    } else {
      ASSERT_EQ(second.instance.setComponentState(*state), vst3::kResultOk);
    }
    // Checked before prepare(), so the controller's values can only come from the loaded state.
    EXPECT_FLOAT_EQ(static_cast<float>(second.instance.parameter(kStartFreq)), 0.33f);
    EXPECT_NEAR(second.instance.parameter(kProgram), 3.0 / 15.0, 1e-9);
    // Saving again must give the same bytes, so nothing is lost or rounded on the way in.
    EXPECT_EQ(second.instance.componentState(), state);
    ASSERT_EQ(second.instance.prepare(kRate, kBlock), vst3::kResultOk);
    EXPECT_EQ(renderVst3(second.instance, input), expected)
        << (throughFile ? "through a preset file" : "through the stream");
  }
}

TEST(Vst3Plugin, TheBypassComesBackWithTheState) {
  Plugin first;
  ASSERT_EQ(first.instance.prepare(kRate, kBlock), vst3::kResultOk);
  first.instance.setParameter(kBypass, 1.0);
  // The change has to reach the processor as well, since the state saved below is the component's.
  first.instance.inputChanges().add(kBypass, 0, 1.0);
  first.instance.process(nullptr, nullptr, 0);
  const std::optional<std::vector<uint8_t>> state = first.instance.componentState();
  ASSERT_TRUE(state.has_value());
  Plugin second;
  ASSERT_EQ(second.instance.setComponentState(*state), vst3::kResultOk);
  EXPECT_EQ(second.instance.parameter(kBypass), 1.0) << "the controller mirrors it";
  ASSERT_EQ(second.instance.prepare(kRate, kBlock), vst3::kResultOk);
  const Stereo input = bursts();
  const Stereo got = renderVst3(second.instance, input);
  // Equality holds from frame 0, so a bypass that arrives with the state takes effect without the
  // 10 ms fade that a change during playback goes through.
  EXPECT_EQ(got, input) << "the restored processor passes the input";
}

TEST(Vst3Plugin, BrokenStatesAndPresetFilesAreRefusedWhole) {
  Plugin plugin;
  const std::optional<std::vector<uint8_t>> before = plugin.instance.componentState();
  ASSERT_TRUE(before.has_value());
  std::vector<uint8_t> truncated = *before;
  truncated.resize(truncated.size() / 2);
  std::vector<uint8_t> foreign = *before;
  foreign[0] = 'X';
  std::vector<uint8_t> badBypass = *before;
  // The last byte of the state holds the bypass, and 7 is no valid value for it.
  badBypass.back() = 7;
  for (const std::vector<uint8_t>& broken : {truncated, foreign, badBypass, std::vector<uint8_t>{}}) {
    EXPECT_NE(plugin.instance.setComponentState(broken), vst3::kResultOk);
    // The old state has to survive byte for byte. In the truncated and badBypass cases the fault
    // comes after good data, so a loader that applied fields while reading would fail here.
    EXPECT_EQ(plugin.instance.componentState(), before);
  }
  Vst3Preset preset = presetOf(plugin.instance);
  std::vector<uint8_t> bytes = writeVst3Preset(preset);
  // Only the tail is missing and the start still reads well, so the reader has to notice the loss
  // further in.
  bytes.resize(bytes.size() - 40);
  EXPECT_THROW(readVst3Preset(bytes), Vst3PresetError);
}

TEST(Vst3Plugin, BypassFadesToTheInputOverTenMilliseconds) {
  const Stereo input = bursts();
  const auto render = [&](bool bypass) {
    Plugin plugin;
    EXPECT_EQ(plugin.instance.prepare(kRate, kBlock), vst3::kResultOk);
    BlockPlan plan;
    plan.before = [bypass](int block, Vst3Instance& instance) {
      if (bypass && block == 10) instance.inputChanges().add(kBypass, 0, 1.0);
    };
    return renderVst3(plugin.instance, input, plan);
  };
  // Both renders share the input and differ only in the bypass, so wet gives the effect's part of
  // the mix at each frame of the fade.
  const Stereo wet = render(false);
  const Stereo got = render(true);
  // Frame 4,410, where block 10 begins.
  const std::size_t start = 10 * kBlock;
  // 441 samples at 44.1 kHz: the dry share grows by 1/441 a sample.
  for (std::size_t i = start; i < start + kBlock; ++i) {
    const float apart = input.left[i] - wet.left[i];
    // The mix is wet + share * (dry - wet), solved below for the share. Where dry and wet nearly
    // meet, the division would blow up rounding errors, so those frames are skipped.
    if (std::fabs(apart) < 1e-3f) continue;
    const float dryShare = (got.left[i] - wet.left[i]) / apart;
    // The + 1 is there because the first frame of the fade already has 1/441 of dry signal; the
    // last one, with i - start at 440, reaches 441/441.
    EXPECT_NEAR(dryShare, static_cast<float>(i - start + 1) / kBlock, 1e-3f) << i;
  }
  for (std::size_t i = start + kBlock; i < got.left.size(); ++i) {
    // After the fade the input must come through exactly, not just closely: a remainder of the wet
    // signal would show here.
    ASSERT_EQ(got.left[i], input.left[i]) << i;
    ASSERT_EQ(got.right[i], input.right[i]) << i;
  }
  // Nothing before the change is touched, and the fade acts from its very first frame.
  EXPECT_EQ(firstDifference(got.left, wet.left), start);
}

// Backs up the next test: a count of zero there means something only if the watch can see
// allocations made inside the plug-in's own library. Creating a component is sure to make some.
TEST(Vst3Plugin, TheWatchSeesTheModulesOwnAllocations) {
  Vst3Module module(DROVANELLE_VST3_BUNDLE);
  const Vst3ClassInfo* effect = module.firstAudioEffect();
  ASSERT_NE(effect, nullptr);
  void* component = nullptr;
  AllocationWatch watch;
  module.factory()->createInstance(effect->cid.data(), vst3::IComponent::iid.data(), &component);
  // The watch covers createInstance alone, so the checks and the release below stay out of the
  // count.
  watch.stop();
  ASSERT_NE(component, nullptr);
  EXPECT_GT(watch.fromLibrary("x86_64-linux/Drovanelle.so"), 0);
  // createInstance handed over a reference, which the test gives back itself because no
  // Vst3Instance owns this component.
  static_cast<vst3::IComponent*>(component)->release();
}

TEST(Vst3Plugin, ProcessNeverAllocates) {
  const Stereo input = bursts();
  Plugin plugin;
  Vst3Instance& instance = plugin.instance;
  ASSERT_EQ(instance.prepare(kRate, kBlock), vst3::kResultOk);
  vst3::ProcessContext context{};
  // The flags say which fields of the context the plug-in may read.
  context.state = vst3::ProcessContext::kPlaying | vst3::ProcessContext::kTempoValid |
                  vst3::ProcessContext::kProjectTimeMusicValid |
                  vst3::ProcessContext::kBarPositionValid | vst3::ProcessContext::kTimeSigValid;
  context.tempo = 133.0;
  context.timeSigNumerator = 3;
  context.timeSigDenominator = 4;
  instance.setProcessContext(&context);
  // The input, the output and the context are all made before the watch starts, so the loop needs
  // no new buffers.
  Stereo output{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  AllocationWatch watch;
  for (int block = 0; block < kBlocks; ++block) {
    // The position in quarter notes at the block's first frame: a block is 10 ms, which at 133
    // beats a minute is about 0.022.
    context.projectTimeMusic = block * kBlock * 133.0 / 60.0 / kRate;
    // With block below 60 the offset is the block number itself, so the change falls one frame
    // later each time.
    instance.inputChanges().add(kStartFreq, block % kBlock, (block % 10) / 10.0);
    instance.inputChanges().add(15, 100, 0.4);
    instance.inputChanges().add(27, 0, 1.0);
    // Programs load at blocks 0, 7, 14 and so on to 56, nine times in all, while audio is running.
    if (block % 7 == 0) instance.inputChanges().add(kProgram, 0, (block % 16) / 15.0);
    // Blocks 0, 11, 22, 33, 44 and 55 give 0, 1, 0, 1, 0, 1, so the bypass goes both on and off
    // during the run.
    if (block % 11 == 0) instance.inputChanges().add(kBypass, 0, block % 2);
    // Note-ons from 60 to 71 at offsets 0 to 59, so they stay ahead of the pitch bend at 350 and
    // the events are queued in time order.
    instance.addMidi(block % 300, 0x90, static_cast<uint8_t>(60 + block % 12), 100);
    instance.addMidi(350, 0xE0, 0, static_cast<uint8_t>(block % 128));
    const std::size_t at = static_cast<std::size_t>(block * kBlock);
    float* ins[2] = {const_cast<float*>(&input.left[at]), const_cast<float*>(&input.right[at])};
    float* outs[2] = {output.left.data(), output.right.data()};
    ASSERT_EQ(instance.process(ins, outs, kBlock), vst3::kResultOk);
    // The call without frames is a path of its own through the plug-in and must not allocate
    // either.
    ASSERT_EQ(instance.process(nullptr, nullptr, 0), vst3::kResultOk);
  }
  watch.stop();
  EXPECT_EQ(watch.count(), 0);
}

// Hosts that leave out what the format asks: each gives the full sound or a
// clean refusal, never a crash.
struct CarelessCase {
  // Also becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  // Drives a fresh component; returns the output of one block.
  std::function<Stereo(Vst3Instance&, const Stereo&)> drive;
  // Checked both ways: true asks for at least one nonzero sample in the left channel, false for
  // none at all.
  bool sounds;
};

// A null bus gives a count of 0, so counts and pointers agree. What is not set here stays zeroed
// by the braces: no parameter changes, no events, no context.
vst3::ProcessData blockData(vst3::AudioBusBuffers* in, vst3::AudioBusBuffers* out, int frames) {
  vst3::ProcessData data{};
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = frames;
  data.numInputs = in != nullptr ? 1 : 0;
  data.numOutputs = out != nullptr ? 1 : 0;
  data.inputs = in;
  data.outputs = out;
  return data;
}

// Calls the processor directly instead of through Vst3Instance::process, with the first 441 frames
// of the input. The output starts zeroed, so a processor that writes nothing reads as silence.
Stereo rawBlock(vst3::IAudioProcessor* processor, const Stereo& input, bool withInput) {
  Stereo output{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  float* ins[2] = {const_cast<float*>(&input.left[0]), const_cast<float*>(&input.right[0])};
  float* outs[2] = {output.left.data(), output.right.data()};
  vst3::AudioBusBuffers in{};
  in.numChannels = 2;
  in.channelBuffers32 = ins;
  vst3::AudioBusBuffers out{};
  out.numChannels = 2;
  out.channelBuffers32 = outs;
  vst3::ProcessData data = blockData(withInput ? &in : nullptr, &out, kBlock);
  EXPECT_EQ(processor->process(data), vst3::kResultOk);
  return output;
}

TEST(Vst3Plugin, SixtyFourBitBuffersAreLeftAlone) {
  Plugin plugin;
  ASSERT_EQ(plugin.instance.prepare(kRate, kBlock), vst3::kResultOk);
  std::vector<double> left(kBlock, 0.25), right(kBlock, 0.25);
  double* channels[2] = {left.data(), right.data()};
  vst3::AudioBusBuffers bus{};
  bus.numChannels = 2;
  bus.channelBuffers64 = channels;
  vst3::ProcessData data = blockData(&bus, &bus, kBlock);
  // blockData marks the block as 32-bit, so this has to come after it. The format keeps both kinds
  // of channel pointer in the same place, and only this field tells the processor which one it
  // got.
  data.symbolicSampleSize = vst3::kSample64;
  EXPECT_EQ(plugin.instance.processor()->process(data), vst3::kResultOk);
  EXPECT_EQ(left, std::vector<double>(kBlock, 0.25));
  EXPECT_EQ(right, std::vector<double>(kBlock, 0.25));
}

class CarelessHost : public testing::TestWithParam<CarelessCase> {};

TEST_P(CarelessHost, GetsSoundOrNothingButNeverACrash) {
  const Stereo input = bursts();
  Plugin plugin;
  const Stereo output = GetParam().drive(plugin.instance, input);
  bool silent = true;
  for (std::size_t i = 0; i < output.left.size(); ++i) {
    // Both channels must be finite, which also catches a NaN that would otherwise count as sound.
    ASSERT_TRUE(std::isfinite(output.left[i]) && std::isfinite(output.right[i])) << i;
    silent = silent && output.left[i] == 0.0f;
  }
  EXPECT_EQ(!silent, GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CarelessHost,
    testing::Values(
        CarelessCase{"ProcessBeforeSetUp",
                     [](Vst3Instance& instance, const Stereo& input) {
                       // No prepare() comes first, so the processor has to sound with whatever
                       // set-up it starts from.
                       return rawBlock(instance.processor(), input, true);
                     },
                     true},
        CarelessCase{"NoProcessContextWithASyncedProgram",
                     [](Vst3Instance& instance, const Stereo& input) {
                       instance.prepare(kRate, kBlock);
                       instance.inputChanges().add(kProgram, 0, 7.0 / 15.0);
                       instance.inputChanges().add(15, 0, 0.4);
                       instance.setProcessContext(nullptr);
                       return rawBlock(instance.processor(), input, true);
                     },
                     true},
        CarelessCase{"ZeroSampleCallsWithoutBuffers",
                     [](Vst3Instance& instance, const Stereo& input) {
                       instance.prepare(kRate, kBlock);
                       for (int i = 0; i < 3; ++i) {
                         // Neither buses nor frames, three times over; the real block after them
                         // must still sound.
                         vst3::ProcessData data = blockData(nullptr, nullptr, 0);
                         EXPECT_EQ(instance.processor()->process(data), vst3::kResultOk);
                       }
                       return rawBlock(instance.processor(), input, true);
                     },
                     true},
        CarelessCase{"EventBusUnconnectedWithMidiTriggerOn",
                     [](Vst3Instance& instance, const Stereo& input) {
                       instance.prepare(kRate, kBlock);
                       instance.inputChanges().add(27, 0, 1.0);
                       instance.process(nullptr, nullptr, 0);
                       // The raw block carries no event list at all.
                       return rawBlock(instance.processor(), input, true);
                     },
                     true},
        CarelessCase{"NoInputBus",
                     [](Vst3Instance& instance, const Stereo& input) {
                       instance.prepare(kRate, kBlock);
                       // The output bus is there but the input count is 0. The call must succeed
                       // and leave silence.
                       return rawBlock(instance.processor(), input, false);
                     },
                     false},
        CarelessCase{"SixtyFourBitBlockIsRefusedAtSetUp",
                     [](Vst3Instance& instance, const Stereo&) {
                       // Set-up is tried without asking canProcessSampleSize first, so the refusal
                       // cannot depend on the host's asking.
                       vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, kBlock, kRate};
                       EXPECT_NE(instance.processor()->setupProcessing(setup), vst3::kResultOk);
                       EXPECT_NE(instance.processor()->canProcessSampleSize(vst3::kSample64),
                                 vst3::kResultOk);
                       // No block is processed in this case; the zeroed one meets the expected
                       // silence.
                       return Stereo{std::vector<float>(kBlock), std::vector<float>(kBlock)};
                     },
                     false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
