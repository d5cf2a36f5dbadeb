// drovanelle compare as a regression script uses it: its exit status tells
// same from different from unreadable, and its lines say by how much.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <string>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

// Runs the compare command on pairs of files and checks its exit status and printed lines. Each
// table row starts from a copy of the same sine, lets changeB alter it, writes it in bFormat and
// lists the fragments that standard output must contain. Status 0 stands for equal or within the
// tolerance and 1 for a difference, also in length or channel count. A separate test covers
// missing files and bad arguments, which exit with 2 and explain themselves on standard error.
struct CompareCase {
  const char* name;
  // What B is, made from A (a stereo sine of 1000 frames).
  void (*changeB)(AudioData& b);
  int bFormat;
  std::vector<std::string> extra;
  int exitCode;
  std::vector<std::string> lines;
};

void unchanged(AudioData&) {}
// The RMS in the table is taken over both channels: sqrt(0.5 * 0.5 / 2000) is about 0.0112, or
// -39.0 dBFS. Index 1 is printed as channel 2.
void oneSampleOff(AudioData& b) { b.channels[1][700] += 0.5f; }  // -6.0 dBFS
// About -120 dBFS, so it passes a tolerance of -100 dBFS while the files still differ.
void tinyDifference(AudioData& b) { b.channels[0][10] += 1e-6f; }
// The 900 frames left are unchanged, so the tool must report both the identical samples and the
// differing lengths, and exit with 1.
void shorter(AudioData& b) {
  for (auto& channel : b.channels) channel.resize(900);
}
void mono(AudioData& b) { b.channels.resize(1); }

class Compare : public testing::TestWithParam<CompareCase> {};

TEST_P(Compare, SaysWhetherAndHowTwoFilesDiffer) {
  const CompareCase& c = GetParam();
  ScratchDirectory dir;
  const AudioData a = sineAudio(2, 1000, 440.0, 0.5f);
  // A copy, so changeB leaves the reference signal as it is.
  AudioData b = a;
  c.changeB(b);
  writeAudio(dir.path("a.wav"), a, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  // The format comes from bFormat and not from the name: in the kFloatWav cases b.flac holds a WAV
  // file.
  writeAudio(dir.path("b.flac"), b, c.bFormat);
  std::vector<std::string> args = {"compare", dir.path("a.wav"), dir.path("b.flac")};
  // Options go after the two file names, as in the error cases below.
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  const ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  for (const std::string& line : c.lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

INSTANTIATE_TEST_SUITE_P(
    Cases, Compare,
    testing::Values(
        CompareCase{"Identical", unchanged, kFloatWav, {}, 0,
                    {"A: ", "1000 frames, 44100 Hz, 2 channels", "identical: every sample is the same"}},
        CompareCase{"OneSampleOff", oneSampleOff, kFloatWav, {}, 1,
                    {"different: first at frame 700, channel 2; difference peak -6.0 dBFS, RMS -39.0 dBFS"}},
        CompareCase{"WithinTolerance", tinyDifference, kFloatWav, {"--tolerance", "-100"}, 0,
                    {"first at frame 10, channel 1", "within the tolerance of -100.0 dBFS"}},
        CompareCase{"BeyondTolerance", oneSampleOff, kFloatWav, {"--tolerance", "-100"}, 1,
                    {"difference peak -6.0 dBFS"}},
        CompareCase{"Shorter", shorter, kFloatWav, {}, 1,
                    {"900 frames", "the lengths differ", "identical: every sample is the same (over the frames and channels both have)"}},
        CompareCase{"FewerChannels", mono, kFloatWav, {}, 1, {"1 channel\n", "the channel counts differ"}},
        // 16-bit FLAC cannot hold the float sine exactly.
        CompareCase{"AnotherContainer", unchanged, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}, 1,
                    {"different: first at frame"}}),
    [](const testing::TestParamInfo<CompareCase>& param) { return std::string(param.param.name); });

TEST(CompareErrors, UnreadableFilesAndBadArgumentsExitTwo) {
  ScratchDirectory dir;
  writeAudio(dir.path("a.wav"), sineAudio(1, 100, 440.0, 0.5f), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::string a = dir.path("a.wav");
  // Built inside the test because the first message contains a path in this run's scratch folder.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"compare", a, dir.path("missing.wav")}, "cannot read " + dir.path("missing.wav")},
      {{"compare", a}, "compare takes two files"},
      {{"compare", a, a, "--tolerance"}, "--tolerance needs a level"},
      {{"compare", a, a, "--tolerance", "quiet"}, "not \"quiet\""},
      {{"compare", a, a, "--loud"}, "compare has no option --loud"},
  };
  for (const auto& [args, message] : cases) {
    // Names the case in any failure below, as the loop runs them all in one test.
    SCOPED_TRACE(message);
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

}  // namespace
