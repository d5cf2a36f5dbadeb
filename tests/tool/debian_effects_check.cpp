// The command-line host and the validator on third-party effects, as a new
// user tries them: a few of the effects Debian's zam-plugins and
// dpf-plugins-vst install in /usr/lib/vst, one per channel layout the tool
// maps, instruments rendered from MIDI, and a chain through one of them.
// Exits 77 (skipped) only when those packages are not installed.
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


double energyOf(const AudioData& audio) {
  double energy = 0.0;
  for (const auto& channel : audio.channels) {
    for (float x : channel) energy += static_cast<double>(x) * x;
  }
  return energy;
}

// Four notes of half a second each at 120 BPM: two seconds of MIDI.
void writeNotes(const std::string& path) {
  std::vector<MidiMessage> notes;
  const unsigned char pitches[] = {57, 60, 64, 69};
  for (int i = 0; i < 4; ++i) {
    notes.push_back({i * 240, {0x90, pitches[i], 100}});
    notes.push_back({i * 240 + 200, {0x80, pitches[i], 0}});
  }
  notes.push_back({960, {0xB0, 123, 0}});
  writeMidiFile(path, 240, {{0, 500000}}, notes);
}

struct InstrumentCase {
  const char* instrument;
  std::vector<std::string> lengthArgs;
  std::size_t frames;
};

class DebianInstrument : public ::testing::TestWithParam<InstrumentCase> {};

TEST_P(DebianInstrument, RendersFromMidiForTheLengthAsked) {
  const InstrumentCase& c = GetParam();
  const ScratchDirectory scratch;
  writeNotes(scratch.path("notes.mid"));
  std::vector<std::string> args = {"render", "-o", scratch.path("out.wav"), "--plugin", effectPath(c.instrument),
                                   "--midi", scratch.path("notes.mid"), "--format", "float"};
  args.insert(args.end(), c.lengthArgs.begin(), c.lengthArgs.end());
  const ToolRun render = runTool(args);
  ASSERT_EQ(render.exitCode, 0) << render.err;
  EXPECT_EQ(render.out.find("input peak"), std::string::npos) << render.out;
  const AudioData output = readAudio(scratch.path("out.wav"));
  // Both have one output: a mono file.
  ASSERT_EQ(output.channels.size(), 1u);
  EXPECT_EQ(output.frames(), c.frames);
  EXPECT_GT(energyOf(output), 1.0) << "the output is silent";
}

INSTANTIATE_TEST_SUITE_P(
    Instruments, DebianInstrument,
    ::testing::Values(InstrumentCase{"Kars-vst", {"--seconds", "1.5"}, 66150},
                      InstrumentCase{"Kars-vst", {"--tail", "0.5"}, 110250},  // the MIDI file and the tail
                      InstrumentCase{"Nekobi-vst", {}, 88200}),
    [](const auto& testCase) {
      std::string name = std::string(testCase.param.instrument) + "_" + std::to_string(testCase.param.frames);
      for (char& ch : name) if (ch == '-') ch = '_';
      return name;
    });

// Drovanelle then ZamEQ2 (mono, an instance per channel at the joint) in one
// render gives the samples of the two renders one after the other.
TEST(DebianChain, EqualsTheRendersOneAfterTheOther) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), testInput(2), kFloatWav);
  const std::vector<std::string> first = {"--plugin", drovanellePluginPath(), "--program", "Banjo Pluck",
                                          "--ramp", "Start Freq=0:0.3,1s:0.8"};
  const std::vector<std::string> second = {"--plugin", effectPath("ZamEQ2-vst"), "--set", "Boost/Cut 1=0.95"};
  const auto render = [&](const std::string& input, const std::string& output,
                          const std::vector<std::vector<std::string>>& effects) {
    std::vector<std::string> args = {"render", scratch.path(input), "-o", scratch.path(output), "--quiet"};
    for (const auto& effect : effects) args.insert(args.end(), effect.begin(), effect.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
  };
  render("in.wav", "drovanelle.wav", {first});
  render("drovanelle.wav", "apart.wav", {second});
  render("in.wav", "chained.wav", {first, second});
  const AudioData apart = readAudio(scratch.path("apart.wav"));
  const AudioData chained = readAudio(scratch.path("chained.wav"));
  ASSERT_EQ(chained.channels.size(), 2u);
  EXPECT_EQ(chained.channels, apart.channels);
  EXPECT_NE(chained.channels, readAudio(scratch.path("drovanelle.wav")).channels);
}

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
