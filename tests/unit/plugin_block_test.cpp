// The block call: a parameter change at frame 0 is a change before the block;
// one at frame k splits the block there, as if it came between two blocks;
// the host-time record reaches the engine field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/editor_messages.h"
#include "params/parameter_ids.h"
#include "tests/unit/plugin_fixture.h"

namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kBlocks = 8;

PluginTime transport120() {
  PluginTime time;
  time.tempo = 120.0;
  time.quarterNotes = 0.5;
  time.barStartQuarterNotes = 0.0;
  time.timeSigNumerator = 4;
  time.timeSigDenominator = 4;
  time.tempoValid = time.positionValid = time.barStartValid = time.timeSignatureValid = true;
  return time;
}

struct Change {
  const char* name;
  int32_t index;
  float value;
};

// Audible from the next sample, and with a host-time fetch (Trig Sync) at the
// block the change comes before.
constexpr Change kChanges[] = {
    {"dry/wet", kDryWet, 0.2f},
    {"filter Q", kFilterQ, 0.1f},
    {"LP <> HP", kLpHp, 0.2f},
    {"trig sync half note", kTrigSync, 0.2f},
};

TEST(PluginBlock, AChangeAtFrameZeroIsAChangeBeforeTheBlock) {
  const std::vector<float> input = noiseBursts(kBlock * kBlocks);
  for (const Change& c : kChanges) {
    TierRig before;
    TierRig atZero;
    FixedTime timeBefore;
    FixedTime timeAtZero;
    timeBefore.record = timeAtZero.record = transport120();
    std::vector<float> outBefore;
    std::vector<float> outAtZero;
    for (std::size_t b = 0; b < kBlocks; ++b) {
      StereoBlock first(input, b * kBlock, kBlock);
      StereoBlock second(input, b * kBlock, kBlock);
      PluginBlock plain = first.block(&timeBefore);
      PluginBlock withChange = second.block(&timeAtZero);
      const ParameterChange change{0, c.index, c.value};
      if (b == 3) {
        before.core.setParameter(c.index, c.value);
        withChange.changes = {&change, 1};
      }
      before.core.process(plain);
      atZero.core.process(withChange);
      outBefore.insert(outBefore.end(), first.left.begin(), first.left.end());
      outAtZero.insert(outAtZero.end(), second.left.begin(), second.left.end());
    }
    EXPECT_TRUE(sameBits(outBefore, outAtZero)) << c.name;
    EXPECT_EQ(timeBefore.asked, timeAtZero.asked) << c.name;
    EXPECT_EQ(before.output.editor, atZero.output.editor) << c.name;
  }
}

// The session in two blocks split at `frame`, the change between them, and a
// note (which triggers) at kBlock in whichever block holds that frame.
std::vector<float> renderSplit(const Change& c, std::size_t frame,
                               const std::vector<float>& input) {
  TierRig rig;
  rig.core.setParameter(kMidiTrig, 1.0f);
  const bool noteFirst = kBlock < frame;
  const TimedMidiMessage note{static_cast<int32_t>(noteFirst ? kBlock : kBlock - frame), 0x90, 60,
                              100};
  StereoBlock first(input, 0, frame);
  PluginBlock firstBlock = first.block();
  if (noteFirst) firstBlock.midi = {&note, 1};
  rig.core.process(firstBlock);
  rig.core.setParameter(c.index, c.value);
  StereoBlock second(input, frame, input.size() - frame);
  PluginBlock secondBlock = second.block();
  if (!noteFirst) secondBlock.midi = {&note, 1};
  rig.core.process(secondBlock);
  first.left.insert(first.left.end(), second.left.begin(), second.left.end());
  return first.left;
}

std::vector<float> renderWithChangeAt(const Change& c, std::size_t frame,
                                      const std::vector<float>& input) {
  TierRig rig;
  rig.core.setParameter(kMidiTrig, 1.0f);
  StereoBlock audio(input, 0, input.size());
  const ParameterChange change{static_cast<int32_t>(frame), c.index, c.value};
  const TimedMidiMessage note{static_cast<int32_t>(kBlock), 0x90, 60, 100};
  PluginBlock block = audio.block();
  block.changes = {&change, 1};
  block.midi = {&note, 1};
  rig.core.process(block);
  return audio.left;
}

TEST(PluginBlock, AChangeAtAFrameSplitsTheBlockThere) {
  // One block of 2 * kBlock samples, a note at kBlock.
  const std::vector<float> input = noiseBursts(2 * kBlock);
  for (const Change& c : kChanges) {
    if (c.index == kTrigSync) continue;  // a fetch, which a split block would make at once
    for (std::size_t frame : {std::size_t{1}, std::size_t{200}, kBlock, kBlock + 77}) {
      const std::vector<float> split = renderSplit(c, frame, input);
      EXPECT_TRUE(sameBits(renderWithChangeAt(c, frame, input), split)) << c.name << " " << frame;
      // The change is audible, so the comparison sees where it lands.
      const Change none{c.name, c.index, PluginCore::parameterDefault(c.index)};
      EXPECT_FALSE(sameBits(renderWithChangeAt(none, frame, input), split))
          << c.name << " " << frame;
    }
  }
}

TEST(PluginBlock, TheHostTimeRecordReachesTheEngine) {
  const struct {
    const char* name;
    void (*alter)(PluginTime&);
    float tempoShown;
  } cases[] = {
      {"complete", [](PluginTime&) {}, 120.0f},
      {"another tempo", [](PluginTime& t) { t.tempo = 93.0; }, 93.0f},
      {"no tempo", [](PluginTime& t) { t.tempoValid = false; }, 0.0f},
      {"no position", [](PluginTime& t) { t.positionValid = false; }, 0.0f},
      {"no bar start", [](PluginTime& t) { t.barStartValid = false; }, 0.0f},
      {"no time signature", [](PluginTime& t) { t.timeSignatureValid = false; }, 0.0f},
  };
  const std::vector<float> input = noiseBursts(kBlock);
  for (const auto& c : cases) {
    TierRig rig;
    FixedTime time;
    time.record = transport120();
    c.alter(time.record);
    StereoBlock audio(input, 0, kBlock);
    rig.core.process(audio.block(&time));
    EXPECT_EQ(time.asked, 1) << c.name;
    const auto tempo = std::find_if(rig.output.editor.begin(), rig.output.editor.end(),
                                    [](const auto& m) { return m.first == kTempoDisplay; });
    ASSERT_NE(tempo, rig.output.editor.end()) << c.name;
    EXPECT_EQ(tempo->second, c.tempoShown) << c.name;
  }
}

}  // namespace
