// Effects that are not two-in, two-out, run the way hosts run them: the
// fixture effect of each channel layout, its output read back and compared
// sample for sample with what the mapping promises. The fixture writes half of
// its main input (output o from main input o modulo their count) plus a
// quarter of its side-chain inputs.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <functional>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/json_value.h"
#include "tests/tool/tool_runner.h"

namespace {

// Checks channel mappings from a table: each case pairs a fixture layout with a mono or stereo
// input, extra options and a formula for the expected samples. The parameterised test writes the
// input and a side-chain signal to a scratch folder, runs the render command on them, reads the
// output back and evaluates the formula at each channel and frame. The inputs are stored as float
// WAV, so no sample is rounded to an integer format on its way in. A second test asks the info
// command for JSON and looks for the phrases that describe such mappings.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
// No multiple of the 256-frame block that the render test asks for: 3000 frames are 11 blocks and
// 184 frames, so the last block is a partial one.
constexpr std::size_t kFrames = 3000;
// Ends 232 frames into the fourth block (1000 = 3 * 256 + 232), so the change to silence falls
// inside a block.
constexpr std::size_t kSidechainFrames = 1000;

// Two channels that differ, and a shorter mono side-chain signal.
AudioData stereoInput() {
  AudioData input = sineAudio(2, kFrames, 440.0, 0.5f);
  // The factor changes between frames, so the right channel is no fixed multiple of the left; a
  // swapped, repeated or wrongly summed channel shows up in the comparison.
  for (std::size_t i = 0; i < kFrames; ++i) input.channels[1][i] *= (i % 3 == 0) ? -0.75f : 0.6f;
  return input;
}

AudioData monoInput() {
  AudioData input = stereoInput();
  // Keeps the left channel, so in.channels[0] is the same signal in mono and stereo cases.
  input.channels.pop_back();
  return input;
}

AudioData sidechainInput() { return sineAudio(1, kSidechainFrames, 50.0, 0.8f); }

// What output channel c holds at frame i, from the input channels and the
// side-chain signal (0 past its end, or without one).
using Expectation = std::function<float(const AudioData& in, float sidechain, std::size_t c, std::size_t i)>;

struct MappingCase {
  const char* name;
  const char* layout;
  bool stereo;
  std::vector<std::string> extraArgs;
  std::size_t outputChannels;
  // Its result is compared for equality, so a formula has to round in float as the effect and the
  // mapping do.
  Expectation expected;
};

float half(float x) { return 0.5f * x; }

const std::vector<MappingCase>& mappingCases() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<MappingCase> cases = {
      {"monoEffectTakesAMonoFileAsItIs", "1x1", false, {}, 1,
       [](const AudioData& in, float, std::size_t, std::size_t i) { return half(in.channels[0][i]); }},
      {"monoEffectRunsOneInstancePerStereoChannel", "1x1", true, {}, 2,
       [](const AudioData& in, float, std::size_t c, std::size_t i) { return half(in.channels[c][i]); }},
      {"oneInTwoOutTakesTheStereoChannelsAtHalfLevel", "1x2-legacy", true, {}, 2,
       [](const AudioData& in, float, std::size_t, std::size_t i) {
         // With left 0.4 and right -0.2 the effect gets 0.5 * 0.2 = 0.1 and writes 0.05.
         return half(0.5f * (in.channels[0][i] + in.channels[1][i]));
       }},
      {"oneInTwoOutTakesAMonoFileAsItIs", "1x2-legacy", false, {}, 2,
       [](const AudioData& in, float, std::size_t, std::size_t i) { return half(in.channels[0][i]); }},
      {"sideChainInputsGetSilence", "2x1", true, {}, 2,
       [](const AudioData& in, float, std::size_t c, std::size_t i) { return half(in.channels[c][i]); }},
      {"sideChainInputsGetTheSideChainFileThenSilence", "2x1", true, {"--sidechain", "@side.wav"}, 2,
       [](const AudioData& in, float sidechain, std::size_t c, std::size_t i) {
         // With input 0.4 and side-chain 0.8 this is 0.2 + 0.2 = 0.4; from frame 1000 on the
         // second term is 0.
         return 0.5f * in.channels[c][i] + 0.25f * sidechain;
       }},
      {"theFirstTwoOfSixOutputsAreWritten", "2x6", true, {}, 2,
       [](const AudioData& in, float, std::size_t c, std::size_t i) { return half(in.channels[c][i]); }},
      {"allSixOutputsWithAllOutputs", "2x6", true, {"--all-outputs"}, 6,
       [](const AudioData& in, float, std::size_t c, std::size_t i) { return half(in.channels[c % 2][i]); }},
      {"aStereoEffectTakesAMonoFileOnBothInputs", "2x2", false, {}, 2,
       [](const AudioData& in, float, std::size_t, std::size_t i) { return half(in.channels[0][i]); }},
  };
  return cases;
}

class ChannelMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ChannelMapping, OutputFollowsTheMapping) {
  const MappingCase& c = GetParam();
  const ScratchDirectory scratch;
  const AudioData input = c.stereo ? stereoInput() : monoInput();
  const AudioData sidechain = sidechainInput();
  writeAudio(scratch.path("in.wav"), input, kFloatWav);
  // Written in every case, but only a case that passes --sidechain makes the tool read it.
  writeAudio(scratch.path("side.wav"), sidechain, kFloatWav);
  std::vector<std::string> args = {"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                                   "--plugin", fixturePluginPath(c.layout), "--quiet", "--block-size", "256"};
  bool withSidechain = false;
  for (const std::string& arg : c.extraArgs) {
    withSidechain = withSidechain || arg == "--sidechain";
    // The table outlives any one scratch folder, so it holds the placeholder @side.wav, which
    // becomes a real path here.
    args.push_back(arg == "@side.wav" ? scratch.path("side.wav") : arg);
  }
  const ToolRun run = runTool(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const AudioData output = readAudio(scratch.path("out.wav"));
  // The size checks are assertions because the loops below index by the expected sizes.
  ASSERT_EQ(output.channels.size(), c.outputChannels);
  ASSERT_EQ(output.frames(), kFrames);
  for (std::size_t channel = 0; channel < c.outputChannels; ++channel) {
    for (std::size_t i = 0; i < kFrames; ++i) {
      // The frame check also keeps the index inside the shorter side-chain signal.
      const float side = withSidechain && i < kSidechainFrames ? sidechain.channels[0][i] : 0.0f;
      ASSERT_EQ(output.channels[channel][i], c.expected(input, side, channel, i))
          << "channel " << channel << ", frame " << i;
    }
  }
}

// The case name becomes part of the test's name, so GoogleTest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Layouts, ChannelMapping, ::testing::ValuesIn(mappingCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Uses EXPECT and ADD_FAILURE because GoogleTest's ASSERT macros only work in functions that
// return void. Output that does not parse is recorded as a failure, and the caller goes on with a
// default JsonValue.
JsonValue infoOf(const std::string& layout) {
  const ToolRun run = runTool({"info", "--json", "--plugin", fixturePluginPath(layout)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::optional<JsonValue> parsed = parseJson(run.out);
  if (!parsed) ADD_FAILURE() << "not JSON:\n" << run.out;
  return parsed.value_or(JsonValue{});
}

TEST(ChannelMappingInfo, InfoStatesTheMappingAndTheEntryName) {
  const JsonValue mono = infoOf("1x1");
  EXPECT_EQ(mono["entry"].string(), "VSTPluginMain");
  EXPECT_NE(mono["channels"]["stereo"].string().find("one instance per channel"), std::string::npos);
  EXPECT_NE(mono["channels"]["mono"].string().find("mono output"), std::string::npos);

  // This fixture reports the older entry name, main, where the 1x1 fixture reports VSTPluginMain.
  const JsonValue legacy = infoOf("1x2-legacy");
  EXPECT_EQ(legacy["entry"].string(), "main");
  EXPECT_NE(legacy["channels"]["stereo"].string().find("summed at half level"), std::string::npos);

  EXPECT_NE(infoOf("2x1")["channels"]["sidechain"].string().find("--sidechain FILE"), std::string::npos);
  EXPECT_NE(infoOf("2x6")["channels"]["outputs"].string().find("--all-outputs writes all 6"),
            std::string::npos);
  EXPECT_NE(infoOf("0x2")["channels"]["mono"].string().find("render refuses it"), std::string::npos);
}

}  // namespace
