// `drovanelle render` through Drovanelle.clap and through Drovanelle.so: the
// same input, program, parameter values, host time and MIDI at the same block
// size give the same samples, bit for bit.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Decaying noise bursts on a quiet sine: transients the detector triggers on.
AudioData burstAudio(std::size_t frames) {
  AudioData audio;
  audio.channels.assign(2, std::vector<float>(frames));
  uint32_t seed = 11;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    if (i % 13000 == 0) envelope = 0.8f;
    envelope *= 0.9994f;
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    audio.channels[0][i] = envelope * noise;
    audio.channels[1][i] = -0.7f * envelope * noise;
  }
  return audio;
}

struct ClapRenderCase {
  const char* name;
  const char* program;
  std::vector<std::string> options;
};

class ClapRender : public testing::TestWithParam<ClapRenderCase> {};

TEST_P(ClapRender, MatchesTheVstBuildBitForBit) {
  const ClapRenderCase& c = GetParam();
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), burstAudio(3 * 44100), kFloatWav);
  // Notes and a bend at 120 BPM, 96 ticks a quarter: every 48 ticks is 11025
  // frames, a block start at 441 frames a block, where the VST 2.4 build takes
  // a block's events too.
  writeMidiFile(scratch.path("notes.mid"), 96, {{0, 500000}},
                {{48, {0x90, 72, 100}},
                 {96, {0xE0, 0x00, 0x70}},
                 {144, {0x90, 48, 30}},
                 {192, {0xB0, 123, 0}},
                 {240, {0x90, 60, 127}}});
  const auto render = [&](const std::string& plugin, const std::string& output) {
    std::vector<std::string> args = {"render", scratch.path("in.wav"), "-o", scratch.path(output),
                                     "--plugin", plugin, "--program", c.program, "--midi",
                                     scratch.path("notes.mid"), "--block-size", "441",
                                     "--format", "float", "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readAudio(scratch.path(output));
  };
  const AudioData vst = render(drovanellePluginPath(), "vst.wav");
  const AudioData clap = render(drovanelleClapPath(), "clap.wav");
  ASSERT_EQ(vst.frames(), 3u * 44100u);
  ASSERT_EQ(clap.frames(), vst.frames());
  for (int channel = 0; channel < 2; ++channel)
    EXPECT_EQ(firstDifference(clap.channels[channel], vst.channels[channel]), vst.frames())
        << "channel " << channel;
}

const std::vector<std::string> kMidiOn = {"--set", "Midi Trig=1", "--set", "Midi Track=1",
                                          "--set", "Midi Veloc=1"};
// At 133 BPM no grid point of these three seconds falls exactly on a sample:
// where one does (every beat at 120 BPM and 44100 Hz), CLAP's fixed-point
// song position can move the grid's trigger by one sample (see the README).
const std::vector<std::string> kGrid = {"--set", "Trig Sync=0.4", "--set", "LFO Freq Source=0.6",
                                        "--set", "LFO Sync=1", "--tempo", "133",
                                        "--time-signature", "3/4"};

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, ClapRender,
    testing::Values(ClapRenderCase{"BanjoPluckMidi", "Banjo Pluck", kMidiOn},
                    ClapRenderCase{"BanjoPluckGrid", "Banjo Pluck", kGrid},
                    ClapRenderCase{"BrassyAttackMidi", "Brassy Attack", kMidiOn},
                    ClapRenderCase{"BrassyAttackGrid", "Brassy Attack", kGrid},
                    ClapRenderCase{"AttackDecayMidi", "Attack Decay", kMidiOn},
                    ClapRenderCase{"AttackDecayGrid", "Attack Decay", kGrid},
                    ClapRenderCase{"DelayedLfoMidi", "Delayed LFO", kMidiOn},
                    ClapRenderCase{"DelayedLfoGrid", "Delayed LFO", kGrid},
                    ClapRenderCase{"BrennFilterMidi", "Brenn Filter", kMidiOn},
                    ClapRenderCase{"BrennFilterGrid", "Brenn Filter", kGrid},
                    ClapRenderCase{"StepFilterMidi", "Step Filter", kMidiOn},
                    ClapRenderCase{"StepFilterGrid", "Step Filter", kGrid},
                    ClapRenderCase{"LightenUpMidi", "Lighten Up", kMidiOn},
                    ClapRenderCase{"LightenUpGrid", "Lighten Up", kGrid},
                    ClapRenderCase{"TranceGrooveMidi", "Trance Groove", kMidiOn},
                    ClapRenderCase{"TranceGrooveGrid", "Trance Groove", kGrid},
                    ClapRenderCase{"TranceGrooveWithoutHostTime", "Trance Groove",
                                  {"--no-host-time", "--set", "Trig Sync=0.4"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ClapInfo, ListsTheIdentityParametersAndPresetsOfTheModule) {
  const ToolRun run = runTool({"info", "--plugin", drovanelleClapPath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* expected : {"CLAP", "com.vandrek.drovanelle", "audio-effect, filter, stereo",
                               "parameters (30)", "presets (8)", "Trance Groove", "12.00 %"})
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  EXPECT_EQ(run.out.find("Sixteenth Note"), std::string::npos) << "Trig Sync starts at Audio";
  const ToolRun chosen = runTool({"info", "--plugin", drovanelleClapPath(), "--program",
                                  "Step Filter", "--set", "Trig Sync=0.8"});
  ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
  EXPECT_NE(chosen.out.find("Sixteenth Note"), std::string::npos);
  const ToolRun json = runTool({"info", "--json", "--plugin", drovanelleClapPath()});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  for (const char* expected : {"\"format\": \"CLAP\"", "\"id\": \"com.vandrek.drovanelle\"",
                               "\"noteInputs\": [\"MIDI In\"]", "\"editor\": true"})
    EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
  const ToolRun wrongId = runTool({"info", "--plugin", drovanelleClapPath(), "--uri", "org.nobody"});
  EXPECT_EQ(wrongId.exitCode, 1);
  EXPECT_NE(wrongId.err.find("org.nobody"), std::string::npos) << wrongId.err;
}

// The render line counts the sweeps through the module's display tally, as
// through the VST 2.4 build's vendor request.
TEST(ClapRenderSummary, CountsTheSameSweepsAsTheVstBuild) {
  const ScratchDirectory scratch;
  const auto summary = [&](const std::string& plugin) {
    const ToolRun run = runTool({"render", "-o", scratch.path("out.wav"), "--plugin", plugin,
                                 "--program", "Trance Groove"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  };
  const std::string vst = summary(drovanellePluginPath());
  EXPECT_NE(vst.find("sweeps triggered"), std::string::npos) << vst;
  EXPECT_EQ(summary(drovanelleClapPath()), vst);
}

}  // namespace
