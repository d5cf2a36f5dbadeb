// `drovanelle render` through the LV2 bundle and through Drovanelle.so: the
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

// Writes one stereo WAV and one MIDI file per case, runs the tool on them twice with the plug-in
// path as the sole changed input, and compares the two outputs sample by sample. The parameter
// table at the bottom feeds the comparison: each row picks a program and the extra command-line
// options. Both runs must finish before anything is compared, and their lengths are asserted first
// because the channel check relies on them. A separate test reads the text of `info` for the
// bundle and renders nothing.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Decaying noise bursts on a quiet sine: transients the detector triggers on.
AudioData burstAudio(std::size_t frames) {
  AudioData audio;
  audio.channels.assign(2, std::vector<float>(frames));
  uint32_t seed = 11;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    // A new burst starts at frames 0, 13000, 26000 and so on, eleven in the 132300 frames used
    // here. Between bursts the level falls by 0.9994 a frame, from 0.8 to about 0.0003 after 13000
    // frames.
    if (i % 13000 == 0) envelope = 0.8f;
    envelope *= 0.9994f;
    // The unsigned product wraps modulo 2^32, which is well defined, so the fixed seed gives the
    // same noise on every run. The top 24 bits fit a float exactly and map to the range from -1 up
    // to but not including 1.
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    audio.channels[0][i] = envelope * noise;
    audio.channels[1][i] = -0.7f * envelope * noise;
  }
  return audio;
}

// `name` becomes the test's suffix, `program` goes to --program, and `options` are appended to the
// end of the render command.
struct Lv2RenderCase {
  const char* name;
  const char* program;
  std::vector<std::string> options;
};

class Lv2Render : public testing::TestWithParam<Lv2RenderCase> {};

TEST_P(Lv2Render, MatchesTheVstBuildBitForBit) {
  const Lv2RenderCase& c = GetParam();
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
    // A fatal ASSERT cannot be used in a lambda that returns a value, so a failed run is recorded
    // here with the tool's error text and the lambda goes on to read the output.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readAudio(scratch.path(output));
  };
  const AudioData vst = render(drovanellePluginPath(), "vst.wav");
  const AudioData lv2 = render(drovanelleBundlePath(), "lv2.wav");
  ASSERT_EQ(vst.frames(), 3u * 44100u);
  ASSERT_EQ(lv2.frames(), vst.frames());
  // firstDifference is expected to give the frame count, which stands for no differing sample; a
  // smaller result is the frame where the builds part.
  for (int channel = 0; channel < 2; ++channel)
    EXPECT_EQ(firstDifference(lv2.channels[channel], vst.channels[channel]), vst.frames())
        << "channel " << channel;
}

const std::vector<std::string> kMidiOn = {"--set", "Midi Trig=1", "--set", "Midi Track=1",
                                          "--set", "Midi Veloc=1"};
// At 133 BPM a quarter lasts about 19894.7 frames, not a whole number of 441-frame blocks, so
// beats fall inside blocks, unlike the MIDI events.
const std::vector<std::string> kGrid = {"--set", "Trig Sync=0.4", "--set", "LFO Freq Source=0.6",
                                        "--set", "LFO Sync=1", "--tempo", "133",
                                        "--time-signature", "3/4"};

// Eight programs run with both option sets, and one more case repeats the Trig Sync value of kGrid
// with --no-host-time. The names must be unique and alphanumeric, as GoogleTest requires of
// parameter names.
INSTANTIATE_TEST_SUITE_P(
    EveryProgram, Lv2Render,
    testing::Values(Lv2RenderCase{"BanjoPluckMidi", "Banjo Pluck", kMidiOn},
                    Lv2RenderCase{"BanjoPluckGrid", "Banjo Pluck", kGrid},
                    Lv2RenderCase{"BrassyAttackMidi", "Brassy Attack", kMidiOn},
                    Lv2RenderCase{"BrassyAttackGrid", "Brassy Attack", kGrid},
                    Lv2RenderCase{"AttackDecayMidi", "Attack Decay", kMidiOn},
                    Lv2RenderCase{"AttackDecayGrid", "Attack Decay", kGrid},
                    Lv2RenderCase{"DelayedLfoMidi", "Delayed LFO", kMidiOn},
                    Lv2RenderCase{"DelayedLfoGrid", "Delayed LFO", kGrid},
                    Lv2RenderCase{"BrennFilterMidi", "Brenn Filter", kMidiOn},
                    Lv2RenderCase{"BrennFilterGrid", "Brenn Filter", kGrid},
                    Lv2RenderCase{"StepFilterMidi", "Step Filter", kMidiOn},
                    Lv2RenderCase{"StepFilterGrid", "Step Filter", kGrid},
                    Lv2RenderCase{"LightenUpMidi", "Lighten Up", kMidiOn},
                    Lv2RenderCase{"LightenUpGrid", "Lighten Up", kGrid},
                    Lv2RenderCase{"TranceGrooveMidi", "Trance Groove", kMidiOn},
                    Lv2RenderCase{"TranceGrooveGrid", "Trance Groove", kGrid},
                    Lv2RenderCase{"TranceGrooveWithoutHostTime", "Trance Groove",
                                  {"--no-host-time", "--set", "Trig Sync=0.4"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Lv2Info, ListsThePortsAndPresetsOfTheBundle) {
  const ToolRun run = runTool({"info", "--plugin", drovanelleBundlePath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("urn:vandrek:drovanelle"), std::string::npos);
  EXPECT_NE(run.out.find("parameters (30)"), std::string::npos);
  EXPECT_NE(run.out.find("presets (8)"), std::string::npos);
  EXPECT_NE(run.out.find("Trance Groove"), std::string::npos);
  EXPECT_EQ(run.out.find("Sixteenth Note"), std::string::npos) << "Trig Sync starts at Audio";
  // The same text that was absent above must appear once the parameter is set, so the pair shows
  // that --set reaches the values `info` prints.
  const ToolRun chosen =
      runTool({"info", "--plugin", drovanelleBundlePath(), "--set", "Trig Sync=0.8"});
  EXPECT_NE(chosen.out.find("Sixteenth Note"), std::string::npos);
  // A URI the bundle does not hold has to fail, and the message must name the one it does hold.
  const ToolRun wrongUri =
      runTool({"info", "--plugin", drovanelleBundlePath(), "--uri", "urn:nobody:nothing"});
  EXPECT_EQ(wrongUri.exitCode, 1);
  EXPECT_NE(wrongUri.err.find("urn:vandrek:drovanelle"), std::string::npos) << wrongUri.err;
}

}  // namespace
