// `drovanelle render` through the VST 3 bundle and through Drovanelle.so:
// the same input, program, parameter values, host time and MIDI at the same
// block size give the same samples, bit for bit.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

// Float output keeps each sample's bits, which the comparisons here depend on.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Decaying noise bursts on silence: transients the detector triggers on.
AudioData burstAudio(std::size_t frames) {
  AudioData audio;
  audio.channels.assign(2, std::vector<float>(frames));
  // A fixed seed makes the noise the same on each run and for each plug-in.
  uint32_t seed = 23;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    // A new burst each quarter of a second. In 11025 frames the factor 0.9993 brings the envelope
    // from 0.9 down to about 0.0004, so each burst starts from near silence.
    if (i % 11025 == 0) envelope = 0.9f;
    envelope *= 0.9993f;
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits of the seed fit a float exactly. Divided by 2^23 they run from 0 to just
    // under 2, so the noise lies in [-1, 1).
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    audio.channels[0][i] = envelope * noise;
    // The right channel is quieter, so that exchanged channels would show up.
    audio.channels[1][i] = 0.6f * envelope * noise;
  }
  return audio;
}

// The options are added to the arguments that all cases share; the program has a field of its own.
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
  // One render through the given plug-in. All other arguments are the same for both calls, so a
  // difference in the output can come only from the plug-in or from the way it is hosted.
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
  // The lengths are checked first: the comparison below takes the frame count to mean that nothing
  // differs.
  ASSERT_EQ(vst2.frames(), 3u * 44100u);
  ASSERT_EQ(vst3.frames(), vst2.frames());
  for (int channel = 0; channel < 2; ++channel)
    EXPECT_EQ(firstDifference(vst3.channels[channel], vst2.channels[channel]), vst2.frames())
        << "channel " << channel;
}

// Full-scale values for the three MIDI parameters, so that the notes in the file have something to
// act on.
const std::vector<std::string> kMidiOn = {"--set", "Midi Trig=1", "--set", "Midi Track=1",
                                          "--set", "Midi Veloc=1"};
// At 133 BPM a quarter note is 44100 * 60 / 133 = 19894.7 frames, no whole number of frames or
// blocks. Grid points therefore fall inside blocks, where the two builds could easily disagree by
// a frame.
const std::vector<std::string> kGrid = {"--set", "Trig Sync=0.4", "--set", "LFO Freq Source=0.6",
                                        "--set", "LFO Sync=1", "--tempo", "133",
                                        "--time-signature", "3/4"};

// The factory programs each run with both option sets, the user programs with one. The case name
// becomes part of the test name, where gtest allows no spaces, so it is kept apart from the
// program name. The last case asks for a grid while the host gives no time.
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

// First the bundle as it loads, then with a program and a value chosen on the command line, which
// the listing must reflect.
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
  // The value 0.8 must appear as the plug-in's own text for it, not just as a number.
  EXPECT_NE(chosen.out.find("Sixteenth Note"), std::string::npos) << chosen.out;
  EXPECT_NE(chosen.out.find("current 5"), std::string::npos) << chosen.out;
}

// Renders the demo without --quiet and compares the whole printed text, so the count, the trigger
// source and the levels must all agree.
TEST(Vst3Render, TheSummaryCountsTheSweepsAsForTheVstBuild) {
  const ScratchDirectory scratch;
  const auto summary = [&](const std::string& plugin, const std::string& output) {
    const ToolRun run = runTool({"render", "-o", scratch.path(output), "--plugin", plugin,
                                 "--program", "Trance Groove"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  };
  const std::string vst2 = summary(drovanellePluginPath(), "vst2.wav");
  // Checked before the comparison, since two outputs that both lacked the count would also be
  // equal.
  EXPECT_NE(vst2.find("sweeps triggered"), std::string::npos) << vst2;
  EXPECT_EQ(summary(drovanelleVst3BundlePath(), "vst3.wav"), vst2);
}

// Follows settings through a file: save them, show what was stored, then render once with the
// settings given directly and once with only the preset. Equal samples mean that the saved state
// carried all that shapes the sound here.
TEST(Vst3Preset, SavedStateRendersAsTheSettingsItWasSavedWith) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), burstAudio(44100), kFloatWav);
  const std::string bundle = drovanelleVst3BundlePath();
  // Used both for saving and for the direct render, so the two cannot drift apart.
  const std::vector<std::string> settings = {"--program", "Step Filter", "--set", "Start Freq=0.3",
                                             "--set", "Dry-Wet=0.6"};
  std::vector<std::string> save = {"preset", "save", scratch.path("p.vstpreset"), "--plugin", bundle};
  save.insert(save.end(), settings.begin(), settings.end());
  const ToolRun saved = runTool(save);
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_NE(saved.out.find("VST 3 preset for class 8F3A61D04C2E47B9A15D0E7C93B24F61"),
            std::string::npos) << saved.out;

  const ToolRun shown =
      runTool({"preset", "show", scratch.path("p.vstpreset"), "--plugin", bundle});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.out.find("chunk Comp"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("program \"Step Filter\""), std::string::npos) << shown.out;
  // The spaces belong to the column layout of `preset show`; a change to its widths has to be made
  // here too.
  EXPECT_NE(shown.out.find("Start Freq       0.3000"), std::string::npos) << shown.out;

  const auto render = [&](const std::vector<std::string>& options, const std::string& output) {
    std::vector<std::string> args = {"render", scratch.path("in.wav"), "-o", scratch.path(output),
                                     "--plugin", bundle, "--format", "float", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readAudio(scratch.path(output));
  };
  const AudioData direct = render(settings, "direct.wav");
  // No --program or --set in this call: the program and both values can come only from the file.
  const AudioData fromPreset = render({"--preset", scratch.path("p.vstpreset")}, "preset.wav");
  ASSERT_EQ(fromPreset.frames(), direct.frames());
  EXPECT_EQ(firstDifference(fromPreset.channels[0], direct.channels[0]), direct.frames());
}

// Makes three bad files from one good preset and gives each to `render` and to `preset save`. Both
// must fail with exit code 1 and leave no output file behind.
TEST(Vst3Preset, BrokenFilesAreRefusedInOneLineAndNothingIsWritten) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), burstAudio(4410), kFloatWav);
  const std::string bundle = drovanelleVst3BundlePath();
  ASSERT_EQ(runTool({"preset", "save", scratch.path("good.vstpreset"), "--plugin", bundle}).exitCode, 0);
  std::ifstream good(scratch.path("good.vstpreset"), std::ios::binary);
  // The extra parentheses around the first argument are needed: without them this line would
  // declare a function instead of reading the file.
  const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
  const auto write = [&](const std::string& name, const std::string& content) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the tool gets the path.
    std::ofstream(scratch.path(name), std::ios::binary) << content;
    return scratch.path(name);
  };
  std::string otherClass = bytes;
  // A .vstpreset file starts with a 4-byte mark and a 4-byte version, then the class ID as text,
  // so byte 8 is the ID's first character. The choice between A and B makes sure that it really
  // changes: an ID starting with 8 now starts with A.
  otherClass[8] = otherClass[8] == 'A' ? 'B' : 'A';
  // Cutting at 100 bytes keeps the 48-byte header whole, so the damage lies in what comes after
  // it. The third file is wrong from its first byte.
  const std::vector<std::string> broken = {write("cut.vstpreset", bytes.substr(0, 100)),
                                           write("other.vstpreset", otherClass),
                                           write("text.vstpreset", "not a preset at all\n")};
  // The checks are EXPECTs, so each file is tried even if an earlier one fails. All share the
  // output names, so a file written for one would also fail the cases after it.
  for (const std::string& path : broken) {
    const ToolRun run = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                                 "--plugin", bundle, "--preset", path, "--quiet"});
    EXPECT_EQ(run.exitCode, 1) << path;
    // One newline is one line of message, and it has to name the file at fault.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.path("out.wav"))) << path;
    const ToolRun saving = runTool({"preset", "save", scratch.path("copy.vstpreset"), "--plugin",
                                    bundle, "--preset", path});
    EXPECT_EQ(saving.exitCode, 1) << path;
    EXPECT_FALSE(std::filesystem::exists(scratch.path("copy.vstpreset"))) << path;
  }
  // The reverse case: the preset is good, but the plug-in is the VST 2.4 build, which cannot take
  // it. The message must name that reason.
  const ToolRun vst2 = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                                "--plugin", drovanellePluginPath(), "--preset",
                                scratch.path("good.vstpreset"), "--quiet"});
  EXPECT_EQ(vst2.exitCode, 1);
  EXPECT_NE(vst2.err.find("no VST 3 plug-in"), std::string::npos) << vst2.err;
}

}  // namespace
