// `drovanelle info` and `.vstpreset` files with the VST 3 bundle: its class,
// parameters and programs; a saved state that renders as the settings it was
// saved with; broken preset files refused before anything is written.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

// Runs the command-line tool through runTool and judges it by exit code, printed text and the
// files it leaves behind. The first test only queries the bundle. The other two build their input
// in a scratch directory, save a preset with the tool and pass that file, or damaged versions of
// it, back to later runs. Each step depends on files from the one before, so the preconditions use
// ASSERT and stop the test early.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

TEST(Vst3Info, ListsTheClassParametersAndProgramsOfTheBundle) {
  const ToolRun run = runTool({"info", "--plugin", drovanelleVst3BundlePath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("VST 3"), std::string::npos);
  EXPECT_NE(run.out.find("Fx|Filter"), std::string::npos);
  EXPECT_NE(run.out.find("parameters (31)"), std::string::npos) << "30 and the bypass";
  // With no --program given, the listing must report program 8 as current; the second run below
  // selects another by name.
  EXPECT_NE(run.out.find("programs (16, current 8)"), std::string::npos);
  EXPECT_NE(run.out.find("Trance Groove"), std::string::npos);
  // The name "Step Filter" has to resolve to program 5, and the raw value 0.8 has to be printed as
  // its display text, "Sixteenth Note".
  const ToolRun chosen = runTool(
      {"info", "--plugin", drovanelleVst3BundlePath(), "--program", "Step Filter", "--set",
       "Trig Sync=0.8"});
  EXPECT_NE(chosen.out.find("Sixteenth Note"), std::string::npos) << chosen.out;
  EXPECT_NE(chosen.out.find("current 5"), std::string::npos) << chosen.out;
}

TEST(Vst3Preset, SavedStateRendersAsTheSettingsItWasSavedWith) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), burstAudio(44100), kFloatWav);
  const std::string bundle = drovanelleVst3BundlePath();
  // The same list goes to the save and to the direct render, so the two renders differ only in
  // whether the settings pass through the preset file.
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
  // "Comp" is the chunk of a .vstpreset file that holds the component state.
  EXPECT_NE(shown.out.find("chunk Comp"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("program \"Step Filter\""), std::string::npos) << shown.out;
  // The run of spaces belongs to the expected text, so this also pins the column width and the
  // four decimals.
  EXPECT_NE(shown.out.find("Start Freq       0.3000"), std::string::npos) << shown.out;

  // Float output keeps the comparison free of rounding to integer samples. The exit code is
  // checked with EXPECT because ASSERT macros need a function returning void, and this lambda
  // returns the audio.
  const auto render = [&](const std::vector<std::string>& options, const std::string& output) {
    std::vector<std::string> args = {"render", scratch.path("in.wav"), "-o", scratch.path(output),
                                     "--plugin", bundle, "--format", "float", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readAudio(scratch.path(output));
  };
  const AudioData direct = render(settings, "direct.wav");
  // Neither --program nor --set is passed here, so the program and both changed values must come
  // from the file.
  const AudioData fromPreset = render({"--preset", scratch.path("p.vstpreset")}, "preset.wav");
  ASSERT_EQ(fromPreset.frames(), direct.frames());
  // A first difference at the frame count means that channel 0 matches to its end.
  EXPECT_EQ(firstDifference(fromPreset.channels[0], direct.channels[0]), direct.frames());
}

TEST(Vst3Preset, BrokenFilesAreRefusedInOneLineAndNothingIsWritten) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), burstAudio(4410), kFloatWav);
  const std::string bundle = drovanelleVst3BundlePath();
  ASSERT_EQ(runTool({"preset", "save", scratch.path("good.vstpreset"), "--plugin", bundle}).exitCode, 0);
  std::ifstream good(scratch.path("good.vstpreset"), std::ios::binary);
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
  const auto write = [&](const std::string& name, const std::string& content) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the tool opens the file.
    std::ofstream(scratch.path(name), std::ios::binary) << content;
    return scratch.path(name);
  };
  std::string otherClass = bytes;
  // The class ID follows the 4-byte magic and 4-byte version, so offset 8 is its first digit. An
  // ID starting 8F3A becomes AF3A: still valid hexadecimal, but another class.
  otherClass[8] = otherClass[8] == 'A' ? 'B' : 'A';
  const std::vector<std::string> broken = {write("cut.vstpreset", bytes.substr(0, 100)),
                                           write("other.vstpreset", otherClass),
                                           write("text.vstpreset", "not a preset at all\n")};
  for (const std::string& path : broken) {
    const ToolRun run = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                                 "--plugin", bundle, "--preset", path, "--quiet"});
    EXPECT_EQ(run.exitCode, 1) << path;
    // Exactly one newline means a one-line message, which must also name the offending file.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    // The output paths are shared by all rounds, so a file left by one broken preset would also
    // fail the rounds after it.
    EXPECT_FALSE(std::filesystem::exists(scratch.path("out.wav"))) << path;
    const ToolRun saving = runTool({"preset", "save", scratch.path("copy.vstpreset"), "--plugin",
                                    bundle, "--preset", path});
    EXPECT_EQ(saving.exitCode, 1) << path;
    EXPECT_FALSE(std::filesystem::exists(scratch.path("copy.vstpreset"))) << path;
  }
  // This preset is intact, so the refusal has to come from the kind of plug-in it is applied to.
  const ToolRun vst2 = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                                "--plugin", drovanellePluginPath(), "--preset",
                                scratch.path("good.vstpreset"), "--quiet"});
  EXPECT_EQ(vst2.exitCode, 1);
  EXPECT_NE(vst2.err.find("no VST 3 plug-in"), std::string::npos) << vst2.err;
}

}  // namespace
