// `drovanelle render` through the VST 3 bundle and through Drovanelle.so:
// the same input, program, parameter values, host time and MIDI at the same
// block size give the same samples, bit for bit.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Decaying noise bursts on silence: transients the detector triggers on.
AudioData burstAudio(std::size_t frames) {
  AudioData audio;
  audio.channels.assign(2, std::vector<float>(frames));
  uint32_t seed = 23;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    if (i % 11025 == 0) envelope = 0.9f;
    envelope *= 0.9993f;
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    audio.channels[0][i] = envelope * noise;
    audio.channels[1][i] = 0.6f * envelope * noise;
  }
  return audio;
}

struct Vst3RenderCase {
  const char* name;
  const char* program;
  std::vector<std::string> options;
};

class Vst3Render : public testing::TestWithParam<Vst3RenderCase> {};

TEST_P(Vst3Render, MatchesTheVstBuildBitForBit) {
  const Vst3RenderCase& c = GetParam();
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), burstAudio(3 * 44100), kFloatWav);
  // Notes, a bend, a bend range and an all-notes-off at 120 BPM, 96 ticks a
  // quarter: every 48 ticks is 11025 frames, a block start at 441 frames a
  // block, where the VST 2.4 build takes a block's events too.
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
  const AudioData vst2 = render(drovanellePluginPath(), "vst2.wav");
  const AudioData vst3 = render(drovanelleVst3BundlePath(), "vst3.wav");
  ASSERT_EQ(vst2.frames(), 3u * 44100u);
  ASSERT_EQ(vst3.frames(), vst2.frames());
  for (int channel = 0; channel < 2; ++channel)
    EXPECT_EQ(firstDifference(vst3.channels[channel], vst2.channels[channel]), vst2.frames())
        << "channel " << channel;
}

const std::vector<std::string> kMidiOn = {"--set", "Midi Trig=1", "--set", "Midi Track=1",
                                          "--set", "Midi Veloc=1"};
const std::vector<std::string> kGrid = {"--set", "Trig Sync=0.4", "--set", "LFO Freq Source=0.6",
                                        "--set", "LFO Sync=1", "--tempo", "133",
                                        "--time-signature", "3/4"};

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, Vst3Render,
    testing::Values(Vst3RenderCase{"BanjoPluckMidi", "Banjo Pluck", kMidiOn},
                    Vst3RenderCase{"BanjoPluckGrid", "Banjo Pluck", kGrid},
                    Vst3RenderCase{"BrassyAttackMidi", "Brassy Attack", kMidiOn},
                    Vst3RenderCase{"BrassyAttackGrid", "Brassy Attack", kGrid},
                    Vst3RenderCase{"AttackDecayMidi", "Attack Decay", kMidiOn},
                    Vst3RenderCase{"AttackDecayGrid", "Attack Decay", kGrid},
                    Vst3RenderCase{"DelayedLfoMidi", "Delayed LFO", kMidiOn},
                    Vst3RenderCase{"DelayedLfoGrid", "Delayed LFO", kGrid},
                    Vst3RenderCase{"BrennFilterMidi", "Brenn Filter", kMidiOn},
                    Vst3RenderCase{"BrennFilterGrid", "Brenn Filter", kGrid},
                    Vst3RenderCase{"StepFilterMidi", "Step Filter", kMidiOn},
                    Vst3RenderCase{"StepFilterGrid", "Step Filter", kGrid},
                    Vst3RenderCase{"LightenUpMidi", "Lighten Up", kMidiOn},
                    Vst3RenderCase{"LightenUpGrid", "Lighten Up", kGrid},
                    Vst3RenderCase{"TranceGrooveMidi", "Trance Groove", kMidiOn},
                    Vst3RenderCase{"TranceGrooveGrid", "Trance Groove", kGrid},
                    Vst3RenderCase{"User1Midi", "User 0", kMidiOn},
                    Vst3RenderCase{"User8Grid", "User 7", kGrid},
                    Vst3RenderCase{"TranceGrooveWithoutHostTime", "Trance Groove",
                                   {"--no-host-time", "--set", "Trig Sync=0.4"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Vst3Info, ListsTheClassParametersAndProgramsOfTheBundle) {
  const ToolRun run = runTool({"info", "--plugin", drovanelleVst3BundlePath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("VST 3"), std::string::npos);
  EXPECT_NE(run.out.find("Fx|Filter"), std::string::npos);
  EXPECT_NE(run.out.find("parameters (31)"), std::string::npos) << "30 and the bypass";
  EXPECT_NE(run.out.find("programs (16, current 8)"), std::string::npos);
  EXPECT_NE(run.out.find("Trance Groove"), std::string::npos);
  const ToolRun chosen = runTool(
      {"info", "--plugin", drovanelleVst3BundlePath(), "--program", "Step Filter", "--set",
       "Trig Sync=0.8"});
  EXPECT_NE(chosen.out.find("Sixteenth Note"), std::string::npos) << chosen.out;
  EXPECT_NE(chosen.out.find("current 5"), std::string::npos) << chosen.out;
}

}  // namespace
