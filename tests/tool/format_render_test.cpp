// `drovanelle render` through each of the other builds and through
// Drovanelle.so: the same input, program, parameter values, host time and
// MIDI at the same block size give the same samples, bit for bit, and the
// summary counts the same sweeps.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

struct Build {
  const char* name;
  std::string path;
  // LV2 and CLAP have no programs of the effect's own, only its factory
  // presets; VST 3 has all sixteen.
  bool userPrograms;
};

const std::vector<Build>& otherBuilds() {
  static const std::vector<Build> builds = {{"Lv2", drovanelleBundlePath(), false},
                                            {"Clap", drovanelleClapPath(), false},
                                            {"Vst3", drovanelleVst3BundlePath(), true}};
  return builds;
}

struct RenderCase {
  std::string name;
  Build build;
  std::string program;
  std::vector<std::string> options;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

const std::vector<std::string> kMidiOn = {"--set", "Midi Trig=1", "--set", "Midi Track=1",
                                          "--set", "Midi Veloc=1"};
// At 133 BPM no grid point of these three seconds falls exactly on a sample:
// where one does (every beat at 120 BPM and 44100 Hz), CLAP's fixed-point
// song position can move the grid's trigger by one sample (see the README).
const std::vector<std::string> kGrid = {"--set", "Trig Sync=0.4", "--set", "LFO Freq Source=0.6",
                                        "--set", "LFO Sync=1", "--tempo", "133",
                                        "--time-signature", "3/4"};

std::vector<RenderCase> renderCases() {
  const std::vector<std::pair<std::string, std::string>> programs = {
      {"BanjoPluck", "Banjo Pluck"},   {"BrassyAttack", "Brassy Attack"},
      {"AttackDecay", "Attack Decay"}, {"DelayedLfo", "Delayed LFO"},
      {"BrennFilter", "Brenn Filter"}, {"StepFilter", "Step Filter"},
      {"LightenUp", "Lighten Up"},     {"TranceGroove", "Trance Groove"}};
  std::vector<RenderCase> cases;
  for (const Build& build : otherBuilds()) {
    const std::string prefix = std::string(build.name) + "_";
    for (const auto& [name, program] : programs) {
      cases.push_back({prefix + name + "Midi", build, program, kMidiOn});
      cases.push_back({prefix + name + "Grid", build, program, kGrid});
    }
    cases.push_back({prefix + "TranceGrooveWithoutHostTime", build, "Trance Groove",
                     {"--no-host-time", "--set", "Trig Sync=0.4"}});
    if (build.userPrograms) {
      cases.push_back({prefix + "User1Midi", build, "User 0", kMidiOn});
      cases.push_back({prefix + "User8Grid", build, "User 7", kGrid});
    }
  }
  return cases;
}

class FormatRender : public testing::TestWithParam<RenderCase> {};

TEST_P(FormatRender, MatchesTheVstBuildBitForBit) {
  const RenderCase& c = GetParam();
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), burstAudio(3 * 44100), kFloatWav);
  // Notes, a bend and an all-notes-off at 120 BPM, 96 ticks a quarter: every
  // 48 ticks is 11025 frames, a block start at 441 frames a block, where the
  // VST 2.4 build takes a block's events too.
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
  const AudioData other = render(c.build.path, "other.wav");
  ASSERT_EQ(vst.frames(), 3u * 44100u);
  ASSERT_EQ(other.frames(), vst.frames());
  for (int channel = 0; channel < 2; ++channel)
    EXPECT_EQ(firstDifference(other.channels[channel], vst.channels[channel]), vst.frames())
        << "channel " << channel;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, FormatRender, testing::ValuesIn(renderCases()),
                         [](const auto& test) { return test.param.name; });

class FormatSummary : public testing::TestWithParam<Build> {};

// The line after a render counts the sweeps from the build's display
// messages, as the VST 2.4 build's vendor request does.
TEST_P(FormatSummary, CountsTheSameSweepsAsTheVstBuild) {
  const ScratchDirectory scratch;
  const auto summary = [&](const std::string& plugin) {
    const ToolRun run = runTool({"render", "-o", scratch.path("out.wav"), "--plugin", plugin,
                                 "--program", "Trance Groove"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  };
  const std::string vst = summary(drovanellePluginPath());
  EXPECT_NE(vst.find("sweeps triggered"), std::string::npos) << vst;
  EXPECT_EQ(summary(GetParam().path), vst);
}

INSTANTIATE_TEST_SUITE_P(OtherBuilds, FormatSummary, testing::ValuesIn(otherBuilds()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
