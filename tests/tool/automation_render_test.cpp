// `drovanelle render` with automation and values as text: an automated render
// gives the samples of a render whose blocks a host splits by hand at the same
// frames and sets the parameters there (before a VST 2.4 block, between LV2
// runs), and texts stand for the values whose display they are.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "hosts/effect/channel_buffers.h"
#include "hosts/loader/effect_loader.h"
#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"
#include "tools/effect_setup.h"
#include "tools/host_transport.h"

namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kBlock = 512;
constexpr int kStep = 32;
constexpr int64_t kFrames = 2 * 44100;
constexpr int64_t kRampEnd = 66150;     // 1.5 s
constexpr int64_t kSwitchFrame = 22300;  // within a block, after its beat at 22050
constexpr float kRampFrom = 0.2f;
constexpr float kRampTo = 0.9f;

// A tone cut into decaying hits, four a second.
AudioData hitAudio() {
  AudioData input = sineAudio(2, kFrames, 220.0, 0.6f);
  for (std::size_t i = 0; i < input.frames(); ++i) {
    const float envelope = std::exp(-static_cast<float>(i % 11025) / 1500.0f);
    for (auto& channel : input.channels) channel[i] *= envelope;
  }
  return input;
}

struct Change {
  int64_t frame;
  int parameter;
  float value;
};

// "Start Freq" (1) on a ramp from 0 to 1.5 s, a change every kStep frames and
// one at its end; "Trig Sync" (15) from "Audio" to "Sixteenth Note".
std::vector<Change> changesByHand() {
  std::vector<Change> changes;
  for (int64_t frame = 0;; frame += kStep) {
    const int64_t at = std::min(frame, kRampEnd);
    const double share = static_cast<double>(at) / static_cast<double>(kRampEnd);
    changes.push_back({at, 1, static_cast<float>(kRampFrom + (kRampTo - kRampFrom) * share)});
    if (at == kRampEnd) break;
  }
  changes.push_back({0, 15, 0.0f});
  changes.push_back({kSwitchFrame, 15, 0.8f});
  return changes;
}

// The input through a fresh instance of the plug-in, each block processed in
// parts that start at the changes in it, the changes set before their part.
std::vector<std::vector<float>> renderSplitByHand(const std::string& plugin, double tempo,
                                                  const AudioData& input) {
  HostSetup setup;
  const std::unique_ptr<EffectInstance> effect = loadEffect(plugin, setup);
  TransportSettings transportSettings;
  transportSettings.tempo = tempo;
  HostTransport transport(44100.0, transportSettings);
  effect->setTransport(&transport.record());
  EffectSettings settings;
  settings.pluginPath = plugin;
  settings.program = "Trance Groove";
  prepareEffect(*effect, settings, 44100.0, kBlock);
  const std::vector<Change> changes = changesByHand();
  ChannelBuffers in(2, kBlock);
  ChannelBuffers out(2, kBlock);
  std::vector<std::vector<float>> rendered(2);
  effect->startProcessing();
  for (int64_t block = 0; block < kFrames; block += kBlock) {
    const int frames = static_cast<int>(std::min<int64_t>(kBlock, kFrames - block));
    std::set<int64_t> starts{block};
    for (const Change& change : changes) {
      if (change.frame >= block && change.frame < block + frames) starts.insert(change.frame);
    }
    for (auto start = starts.begin(); start != starts.end(); ++start) {
      const int64_t end = std::next(start) == starts.end() ? block + frames : *std::next(start);
      for (const Change& change : changes) {
        if (change.frame == *start) effect->setParameterValue(change.parameter, change.value);
      }
      const auto offset = static_cast<std::size_t>(*start - block);
      const auto part = static_cast<std::size_t>(end - *start);
      float* inputs[2];
      float* outputs[2];
      for (int c = 0; c < 2; ++c) {
        const auto channel = static_cast<std::size_t>(c);
        std::copy_n(input.channels[channel].begin() + (*start), part, in.channel(c) + offset);
        inputs[c] = in.channel(c) + offset;
        outputs[c] = out.channel(c) + offset;
      }
      transport.moveTo(*start);
      effect->process(inputs, outputs, static_cast<int>(part));
      for (int c = 0; c < 2; ++c) {
        rendered[static_cast<std::size_t>(c)].insert(rendered[static_cast<std::size_t>(c)].end(),
                                                     outputs[c], outputs[c] + part);
      }
    }
  }
  effect->stopProcessing();
  effect->deactivate();
  return rendered;
}

struct AutomatedCase {
  const char* format;
  std::string plugin;
  // A format that takes changes at sample offsets gets one position a block,
  // where the render split by hand gives one at each part's start; a grid
  // point exactly on a sample may then fall to either side of it (and CLAP's
  // fixed-point position rounds as well). At 119 BPM no sixteenth of these
  // two seconds falls on a sample, and one still falls between the switch's
  // block start and its frame.
  double tempo = 120.0;
};

void PrintTo(const AutomatedCase& c, std::ostream* out) { *out << c.format; }

class AutomatedRender : public testing::TestWithParam<AutomatedCase> {};

TEST_P(AutomatedRender, EqualsBlocksSplitByHandAtTheChanges) {
  const ScratchDirectory scratch;
  const AudioData input = hitAudio();
  writeAudio(scratch.path("in.wav"), input, kFloatWav);
  const std::string tempo = std::to_string(GetParam().tempo);
  const ToolRun run = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"), "--plugin",
                               GetParam().plugin, "--tempo", tempo, "--program", "Trance Groove", "--block-size",
                               std::to_string(kBlock), "--automation-step", std::to_string(kStep),
                               "--ramp", "Start Freq=0:0.2,1.5s:0.9", "--step",
                               "Trig Sync=0:Audio,22300:Sixteenth Note", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const AudioData automated = readAudio(scratch.path("out.wav"));
  const std::vector<std::vector<float>> byHand = renderSplitByHand(GetParam().plugin, GetParam().tempo, input);
  ASSERT_EQ(automated.channels.size(), 2u);
  for (std::size_t c = 0; c < 2; ++c) {
    ASSERT_EQ(automated.channels[c].size(), byHand[c].size());
    EXPECT_EQ(firstDifference(automated.channels[c], byHand[c]), byHand[c].size()) << "channel " << c;
  }
  // The switch lands at its frame: at the start of its block the grid would
  // have triggered on the beat before it.
  const AudioData unsplit = [&] {
    const ToolRun atBlock = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("block.wav"),
                                     "--plugin", GetParam().plugin, "--tempo", tempo, "--program", "Trance Groove",
                                     "--block-size", std::to_string(kBlock), "--automation-step",
                                     std::to_string(kStep), "--ramp", "Start Freq=0:0.2,1.5s:0.9", "--step",
                                     "Trig Sync=0:Audio,22016:Sixteenth Note", "--quiet"});
    EXPECT_EQ(atBlock.exitCode, 0) << atBlock.err;
    return readAudio(scratch.path("block.wav"));
  }();
  EXPECT_LT(firstDifference(unsplit.channels[0], byHand[0]), byHand[0].size());
}

INSTANTIATE_TEST_SUITE_P(Formats, AutomatedRender,
                         testing::Values(AutomatedCase{"Vst2", drovanellePluginPath()},
                                         AutomatedCase{"Lv2", drovanelleBundlePath()},
                                         AutomatedCase{"Clap", drovanelleClapPath(), 119.0},
                                         AutomatedCase{"Vst3", drovanelleVst3BundlePath(), 119.0}),
                         [](const auto& testCase) { return std::string(testCase.param.format); });

// A text and the number whose display it is give the same render, for --set
// and for automation, through the VST 2.4 display and the LV2 scale points.
TEST(TextValues, RenderAsTheValuesTheyShow) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), hitAudio(), kFloatWav);
  struct Pair {
    std::string plugin;
    std::vector<std::string> asText;
    std::vector<std::string> asNumber;
  };
  const std::vector<Pair> pairs = {
      {drovanellePluginPath(), {"--set", "trig sync = Quarter Note"}, {"--set", "Trig Sync=0.4"}},
      {drovanellePluginPath(), {"--set", "Start Flip/Rnd=Flip", "--set", "LFO Range=8x Longer"},
       {"--set", "Start Flip/Rnd=0.5", "--set", "LFO Range=1"}},
      {drovanellePluginPath(), {"--step", "Trig Sync=0:Eighth Note"}, {"--set", "Trig Sync=0.6"}},
      {drovanelleBundlePath(), {"--set", "Trig Sync=Sixteenth Note"}, {"--set", "Trig Sync=0.8"}},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.asText.back());
    const auto render = [&](const std::vector<std::string>& settings, const std::string& output) {
      std::vector<std::string> args = {"render", scratch.path("in.wav"), "-o", scratch.path(output),
                                       "--plugin", pair.plugin, "--quiet"};
      args.insert(args.end(), settings.begin(), settings.end());
      const ToolRun run = runTool(args);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      return readAudio(scratch.path(output)).channels;
    };
    const auto text = render(pair.asText, "text.wav");
    const auto number = render(pair.asNumber, "number.wav");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text, number);
  }
}

}  // namespace
