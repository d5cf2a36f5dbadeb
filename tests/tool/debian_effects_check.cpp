// The command-line host and the validator on third-party effects, as a new
// user tries them: a few of the effects Debian's zam-plugins and
// dpf-plugins-vst install in /usr/lib/vst, one per channel layout the tool
// maps. Exits 77 (skipped) only when those packages are not installed.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr const char* kPackages[] = {"zam-plugins", "dpf-plugins-vst"};

bool packageInstalled(const char* name) {
  const std::string command = std::string("dpkg-query -W -f='${Status}' ") + name + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::string status;
  char buffer[128];
  while (std::fgets(buffer, sizeof buffer, pipe)) status += buffer;
  pclose(pipe);
  return status.find("ok installed") != std::string::npos;
}

std::string effectPath(const std::string& name) { return "/usr/lib/vst/" + name + ".so"; }

struct DebianCase {
  const char* effect;
  bool stereoInput;
  std::vector<std::string> extraArgs;
  std::size_t outputChannels;
  // Once per effect.
  bool validate = true;
};

class DebianEffect : public ::testing::TestWithParam<DebianCase> {};

// Transients, a tone and silence: something for every kind of effect to do.
AudioData testInput(int channels) {
  AudioData input = sineAudio(channels, 44100, 220.0, 0.4f);
  for (std::size_t i = 0; i < input.frames(); ++i) {
    const float envelope = std::exp(-static_cast<float>(i % 11025) / 1500.0f);
    for (auto& channel : input.channels) channel[i] *= envelope;
  }
  return input;
}

TEST_P(DebianEffect, RendersAndValidatesToTheEnd) {
  const DebianCase& c = GetParam();
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), testInput(c.stereoInput ? 2 : 1), kFloatWav);
  writeAudio(scratch.path("side.wav"), sineAudio(1, 22050, 60.0, 0.8f), kFloatWav);
  std::vector<std::string> args = {"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                                   "--plugin", effectPath(c.effect)};
  for (const std::string& arg : c.extraArgs) args.push_back(arg == "@side.wav" ? scratch.path("side.wav") : arg);
  const ToolRun render = runTool(args);
  ASSERT_EQ(render.exitCode, 0) << render.err;
  EXPECT_NE(render.out.find("input peak -"), std::string::npos) << render.out;

  const AudioData output = readAudio(scratch.path("out.wav"));
  ASSERT_EQ(output.channels.size(), c.outputChannels);
  EXPECT_EQ(output.frames(), 44100u);
  double energy = 0.0;
  for (const auto& channel : output.channels) {
    for (float x : channel) {
      ASSERT_TRUE(std::isfinite(x));
      energy += static_cast<double>(x) * x;
    }
  }
  EXPECT_GT(energy, 0.0) << "the output is silent";

  if (!c.validate) return;
  // The validator reports these effects' own faults, but it must get through
  // every category and say so.
  const ToolRun validation =
      runTool({"validate", "--plugin", effectPath(c.effect), "--strictness", "1", "--seed", "1"});
  EXPECT_TRUE(validation.exitCode == 0 || validation.exitCode == 1) << validation.err;
  const std::size_t last = validation.out.rfind('\n', validation.out.size() - 2);
  const std::string finalLine = validation.out.substr(last + 1);
  EXPECT_NE(finalLine.find(" passed, "), std::string::npos) << validation.out;
  EXPECT_NE(validation.out.find("---- [threaded-editor]"), std::string::npos) << validation.out;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, DebianEffect,
    ::testing::Values(DebianCase{"ZamEQ2-vst", true, {}, 2},             // 1 in, 1 out: an instance per channel
                      DebianCase{"ZamEQ2-vst", false, {}, 1, false},     // the same, mono
                      DebianCase{"MaBitcrush-vst", true, {}, 2},         // 1 in, 2 out
                      DebianCase{"ZamComp-vst", true, {"--sidechain", "@side.wav"}, 2},  // side-chain
                      DebianCase{"3BandSplitter-vst", true, {"--all-outputs"}, 6}),     // 6 outputs
    [](const auto& testCase) {
      std::string name = std::string(testCase.param.effect) + (testCase.param.stereoInput ? "Stereo" : "Mono");
      for (char& ch : name) if (ch == '-') ch = '_';
      return name;
    });

}  // namespace

int main(int argc, char** argv) {
  for (const char* package : kPackages) {
    if (!packageInstalled(package)) {
      std::printf("%s is not installed (make deps installs it): skipped\n", package);
      return 77;
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
