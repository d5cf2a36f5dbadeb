// Preset files through the executable: saved, shown, and loaded by render as
// a user moves programs between hosts, for Drovanelle and for foreign
// effects that keep their programs as values or in chunks.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <limits>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/preset_bytes.h"
#include "tests/tool/tool_runner.h"

namespace {

// Runs the tool's commands against a scratch directory and judges them by exit code, printed text
// and the files they leave. Presets come from two sources: `preset save`, whose files are then
// shown and rendered, and byte vectors built in the tests, which check reading apart from writing.
// Loaded programs are proved by sound, either by comparing whole output files or by measuring the
// gain on each channel. Broken files are written once by a fixture and tried with several
// commands.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// The check is non-fatal because the function returns a value: a failed command is reported with
// its error text, and the caller continues with whatever output there was.
ToolRun runOk(const std::vector<std::string>& args) {
  ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Building the string from iterators keeps zero bytes, at which a C string would end.
  writeTextFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string magicOf(const std::string& path) {
  const std::string bytes = readTextFile(path);
  // Joins bytes 0 to 3 and 8 to 11, stepping over the size field between them, so a bank of values
  // gives "CcnKFxBk". A file under 12 bytes gives an empty string, which fails the comparison
  // instead of making substr throw.
  return bytes.size() >= 12 ? bytes.substr(0, 4) + bytes.substr(8, 4) : "";
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Presets, DrovanelleRoundTripSaveShowAndRenderAsWithTheProgram) {
  const ScratchDirectory scratch;
  // These settings go to both save commands and to the direct render, so any difference in sound
  // has to come from the trip through the file.
  const std::vector<std::string> settings = {"--program", "Trance Groove", "--set", "Dry-Wet=0.7",
                                             "--set", "Threshold=0.3"};
  std::vector<std::string> saveBank = {"preset", "save", scratch.path("mine.fxb")};
  saveBank.insert(saveBank.end(), settings.begin(), settings.end());
  std::vector<std::string> saveProgram = {"preset", "save", scratch.path("mine.fxp")};
  saveProgram.insert(saveProgram.end(), settings.begin(), settings.end());
  // Programs count from 0: "Banjo Pluck" is 0 and "Trance Groove" is 7.
  EXPECT_TRUE(contains(runOk(saveBank).out, "current program 7"));
  EXPECT_TRUE(contains(runOk(saveProgram).out, "\"Trance Groove\""));
  EXPECT_EQ(magicOf(scratch.path("mine.fxb")), "CcnKFxBk");
  EXPECT_EQ(magicOf(scratch.path("mine.fxp")), "CcnKFxCk");

  const ToolRun shownProgram = runOk({"preset", "show", scratch.path("mine.fxp")});
  EXPECT_TRUE(contains(shownProgram.out, "program of 30 parameter values")) << shownProgram.out;
  EXPECT_TRUE(contains(shownProgram.out, "'qT7w'"));
  EXPECT_TRUE(contains(shownProgram.out, "program \"Trance Groove\""));
  // The spaces belong to the match, so a change of column width in the tool breaks these checks.
  // The raw value comes first, then the effect's text for it. Dyna-Q is not among the settings,
  // which shows that values the command line left alone are saved too.
  EXPECT_TRUE(contains(shownProgram.out, "Dry-Wet          0.7000   0.70")) << shownProgram.out;
  EXPECT_TRUE(contains(shownProgram.out, "Dyna-Q           1.0000   Follow Frequency Inverse"))
      << shownProgram.out;
  const ToolRun shownBank = runOk({"preset", "show", scratch.path("mine.fxb")});
  EXPECT_TRUE(contains(shownBank.out, "bank of 16 programs")) << shownBank.out;
  EXPECT_TRUE(contains(shownBank.out, "current program  7"));
  EXPECT_TRUE(contains(shownBank.out, "program 0 \"Banjo Pluck\""));
  EXPECT_TRUE(contains(shownBank.out, "program 15 \"User 7\""));

  // The same sound from the file as from the settings it was saved with; a
  // bank also brings every other program along.
  writeAudio(scratch.path("in.wav"), sineAudio(2, 20000, 220.0, 0.6f), kFloatWav);
  // Returns the output file's raw bytes, so the comparisons below cover the WAV header as well as
  // the samples. Each call passes its own output name.
  auto render = [&scratch](const std::string& output, std::vector<std::string> args) {
    std::vector<std::string> command = {"render", scratch.path("in.wav"), "-o", scratch.path(output),
                                        "--quiet"};
    command.insert(command.end(), args.begin(), args.end());
    runOk(command);
    return readTextFile(scratch.path(output));
  };
  const std::string direct = render("direct.wav", settings);
  // No --program is given, so the bank's stored current program has to select the edited "Trance
  // Groove".
  EXPECT_EQ(render("from-bank.wav", {"--preset", scratch.path("mine.fxb")}), direct);
  EXPECT_EQ(render("from-program.wav", {"--preset", scratch.path("mine.fxp")}), direct);
  // Picking another program from the saved bank must match the built-in one: --program acts on the
  // loaded bank, and the edits to "Trance Groove" did not spill into "Step Filter".
  EXPECT_EQ(render("bank-pick.wav", {"--preset", scratch.path("mine.fxb"), "--program", "Step Filter"}),
            render("factory-pick.wav", {"--program", "Step Filter"}));
  // If the preset were applied last, its Dry-Wet of 0.7 would overwrite the 0 and the output would
  // equal `direct`.
  EXPECT_NE(render("set-last.wav", {"--preset", scratch.path("mine.fxp"), "--set", "Dry-Wet=0"}), direct)
      << "--set must come after the preset";
}

// A foreign effect's bank as another host would have written it: the test's
// own bytes, not the tool's writer.
TEST(Presets, AHandMadeBankReplacesTheProgramsOfAForeignEffect) {
  const ScratchDirectory scratch;
  writeBytes(scratch.path("hand.fxb"), handMadeBank());
  writeBytes(scratch.path("hand.fxp"), handMadeProgram("Hand Made", 0.375f, 0.625f));
  writeAudio(scratch.path("in.wav"), sineAudio(2, 4410, 440.0, 0.5f), kFloatWav);
  const AudioData input = readAudio(scratch.path("in.wav"));
  // The ASSERTs leave just this lambda, so the later calls still run after a mismatch.
  auto expectGains = [&](const std::vector<std::string>& args, float left, float right) {
    std::vector<std::string> command = {"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                                        "--plugin", programFixturePluginPath(), "--quiet"};
    command.insert(command.end(), args.begin(), args.end());
    runOk(command);
    const AudioData output = readAudio(scratch.path("out.wav"));
    ASSERT_EQ(output.frames(), input.frames());
    // Exact equality is right here: the fixture does the same float multiplication, and a float
    // WAV stores the product without rounding. Steps of 97 check 46 of the 4410 frames at varied
    // points of the sine.
    for (std::size_t i = 0; i < input.frames(); i += 97) {
      ASSERT_EQ(output.channels[0][i], left * input.channels[0][i]) << "frame " << i;
      ASSERT_EQ(output.channels[1][i], right * input.channels[1][i]) << "frame " << i;
    }
  };
  expectGains({"--preset", scratch.path("hand.fxb")}, 0.75f, 0.25f);  // its current program, Beta
  // The bank names this program "Gamma", so lookup by name has to ignore case.
  expectGains({"--preset", scratch.path("hand.fxb"), "--program", "gamma"}, 0.0f, 1.0f);
  // Program 0 is Alpha with gains 0.5 and 0.125; --set then replaces the right one, giving 0.5 on
  // both sides.
  expectGains({"--preset", scratch.path("hand.fxb"), "--program", "0", "--set", "Right Gain=0.5"},
              0.5f, 0.5f);
  expectGains({"--preset", scratch.path("hand.fxp")}, 0.375f, 0.625f);

  // A single program replaces the one that is current in the effect, here program 0, so its name
  // appears in that slot instead of "Unity".
  const ToolRun info = runOk({"info", "--plugin", programFixturePluginPath(), "--preset",
                              scratch.path("hand.fxp")});
  EXPECT_TRUE(contains(info.out, "0  Hand Made")) << info.out;
  const ToolRun shown = runOk({"preset", "show", scratch.path("hand.fxb"), "--plugin",
                               programFixturePluginPath()});
  EXPECT_TRUE(contains(shown.out, "program 2 \"Gamma\"")) << shown.out;
  EXPECT_TRUE(contains(shown.out, "Right Gain  1.0000   x1.000   gain")) << shown.out;
  // Without the file's effect there are no texts, but the values still show.
  const ToolRun bare = runOk({"preset", "show", scratch.path("hand.fxb")});
  EXPECT_TRUE(contains(bare.out, "texts are not shown")) << bare.out;
  EXPECT_TRUE(contains(bare.out, "'pgFx'")) << bare.out;
  // Parameters are listed by index when no effect can name them; 0.1250 is the right gain of
  // Alpha, the first program.
  EXPECT_TRUE(contains(bare.out, "      1  0.1250")) << bare.out;
}

TEST(Presets, AnEffectWithProgramChunksSavesAndLoadsThemOpaquely) {
  const ScratchDirectory scratch;
  const std::string plugin = chunkFixturePluginPath();
  // "Left Only" starts at gains 1 and 0, so this state is 1 and 0.5. "Quiet" starts at 0.25 on
  // both sides, so the next one is 0.125 and 0.25. The two files therefore cannot be mistaken for
  // each other or for the built-in programs.
  runOk({"preset", "save", scratch.path("state.fxb"), "--plugin", plugin, "--program", "Left Only",
         "--set", "Right Gain=0.5"});
  runOk({"preset", "save", scratch.path("state.fxp"), "--plugin", plugin, "--program", "Quiet",
         "--set", "Left Gain=0.125"});
  // The effect sets the program-chunks flag, so both kinds of file must use the chunk forms
  // instead of FxBk and FxCk.
  EXPECT_EQ(magicOf(scratch.path("state.fxb")), "CcnKFBCh");
  EXPECT_EQ(magicOf(scratch.path("state.fxp")), "CcnKFPCh");

  writeAudio(scratch.path("in.wav"), sineAudio(2, 4410, 440.0, 0.5f), kFloatWav);
  const AudioData input = readAudio(scratch.path("in.wav"));
  auto gainsOf = [&](const std::string& preset) {
    runOk({"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"), "--plugin", plugin,
           "--preset", preset, "--quiet"});
    const AudioData output = readAudio(scratch.path("out.wav"));
    const std::size_t peak = 25;  // a quarter period of 440 Hz: far from zero
    // Dividing output by input recovers the gain, which is why the sample must not be zero. The
    // gains are powers of two, so the quotients are exact and can be compared without a tolerance.
    return std::make_pair(output.channels[0][peak] / input.channels[0][peak],
                          output.channels[1][peak] / input.channels[1][peak]);
  };
  EXPECT_EQ(gainsOf(scratch.path("state.fxb")), std::make_pair(1.0f, 0.5f));
  EXPECT_EQ(gainsOf(scratch.path("state.fxp")), std::make_pair(0.125f, 0.25f));

  const ToolRun shown = runOk({"preset", "show", scratch.path("state.fxb"), "--plugin", plugin});
  EXPECT_TRUE(contains(shown.out, "bank of 3 programs as an opaque chunk")) << shown.out;
  EXPECT_TRUE(contains(shown.out, "program 1 \"Left Only\"")) << shown.out;
  // The value can be shown because the effect is loaded and unpacks the chunk itself; the tool
  // gets it back as a parameter.
  EXPECT_TRUE(contains(shown.out, "Right Gain  0.5000   x0.500")) << shown.out;
  // Chunks mean nothing to an effect that keeps its programs as values.
  const ToolRun refused = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("x.wav"),
                                   "--plugin", programFixturePluginPath(), "--preset",
                                   scratch.path("state.fxb")});
  // The two fixture builds differ in their unique ID, and the message has to name both the file's
  // and the effect's.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(contains(refused.err, "'ckFx'")) << refused.err;
  EXPECT_TRUE(contains(refused.err, "'pgFx'")) << refused.err;
}

// Files the tool must refuse, each with one line, a non-zero exit and no
// output written.
class BrokenPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    writeAudio(scratch.path("in.wav"), sineAudio(2, 4410, 440.0, 0.5f), kFloatWav);
    // Drovanelle's own ID with just two parameters: the ID matches, so loading gets as far as the
    // parameter count.
    const std::vector<uint8_t> good = handMadeProgram("p", 0.5f, 0.5f, "qT7w");
    std::vector<uint8_t> wrongSize = good;
    // Byte 7 is the low byte of the big-endian size field, so this turns 56 into 60 while the file
    // stays 64 bytes long.
    wrongSize[7] = 60;
    // Dropping the first four bytes leaves the size field where the magic belongs.
    writeBytes(scratch.path("wrong-magic.fxp"), std::vector<uint8_t>(good.begin() + 4, good.end()));
    writeBytes(scratch.path("truncated.fxp"), std::vector<uint8_t>(good.begin(), good.end() - 3));
    writeBytes(scratch.path("wrong-size.fxp"), wrongSize);
    writeBytes(scratch.path("two-parameters.fxp"), good);
    writeBytes(scratch.path("foreign.fxb"), handMadeBank());
    writeBytes(scratch.path("nan.fxp"), handMadeProgram("n", 0.5f, std::numeric_limits<float>::quiet_NaN(), "pgFx"));
    writeTextFile(scratch.path("empty.fxp"), "");
    // Must stay the last step: the test compares the directory with this list after each command,
    // and a file written later would count as unwanted output.
    fixtureFiles = scratch.entries();
  }

  ScratchDirectory scratch;
  std::vector<std::string> fixtureFiles;
};

TEST_F(BrokenPresets, EachIsRefusedWithOneLineAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::string file;
    std::string plugin;
    std::vector<std::string> messageParts;
  };
  const std::string drovanelle = drovanellePluginPath();
  const std::vector<Case> cases = {
      {"wrong magic", "wrong-magic.fxp", drovanelle, {"is not a preset file"}},
      {"truncated", "truncated.fxp", drovanelle, {"is truncated"}},
      {"size field", "wrong-size.fxp", drovanelle, {"size field of 60 bytes"}},
      {"parameter count", "two-parameters.fxp", drovanelle, {"holds 2 parameter values", "has 30"}},
      {"another effect", "foreign.fxb", drovanelle, {"'pgFx'", "'qT7w'"}},
      {"not a number", "nan.fxp", programFixturePluginPath(), {"not a number"}},
      {"empty", "empty.fxp", drovanelle, {"is truncated"}},
      {"missing", "none.fxp", drovanelle, {"cannot open the preset file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string preset = scratch.path(c.file);
    // Three routes that load a preset: a render to one file, a save under another name, and a
    // render into a directory. Each has an output that does not exist beforehand, so a refusal
    // that comes too late leaves a trace.
    const std::vector<std::vector<std::string>> commands = {
        {"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"), "--preset", preset,
         "--plugin", c.plugin},
        {"preset", "save", scratch.path("out.fxb"), "--preset", preset, "--plugin", c.plugin},
        {"render", scratch.path("in.wav"), "--out-dir", scratch.path("out"), "--preset", preset,
         "--plugin", c.plugin}};
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(command[0] + " " + command[1]);
      const ToolRun run = runTool(command);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      // Searching backwards from position 0 can match just at the start, so this is a test for the
      // prefix.
      EXPECT_EQ(run.err.rfind("drovanelle: ", 0), 0u) << run.err;
      for (const std::string& part : c.messageParts) {
        EXPECT_TRUE(contains(run.err, part)) << "missing \"" << part << "\" in " << run.err;
      }
      EXPECT_EQ(scratch.entries(), fixtureFiles);
    }
  }
  // show refuses a broken file too, but shows one of another effect.
  EXPECT_EQ(runTool({"preset", "show", scratch.path("truncated.fxp")}).exitCode, 1);
  // Without --plugin there is no effect whose ID the bank could conflict with.
  EXPECT_EQ(runTool({"preset", "show", scratch.path("foreign.fxb")}).exitCode, 0);
}

TEST(PresetCommandLine, SaveNeedsAPresetExtensionAndShowOnlyAPlugIn) {
  const ScratchDirectory scratch;
  // A command line that makes no sense exits with 2, while a valid one whose work fails exits with
  // 1, as the bank save below does.
  EXPECT_EQ(runTool({"preset", "save", scratch.path("x.wav")}).exitCode, 2);
  EXPECT_EQ(runTool({"preset", "show", scratch.path("x.fxp"), "--program", "1"}).exitCode, 2);
  EXPECT_EQ(runTool({"preset", "load", scratch.path("x.fxp")}).exitCode, 2);
  EXPECT_EQ(runTool({"preset", "save"}).exitCode, 2);
  // An effect without programs has no bank to save, but its settings make a program.
  const ToolRun bank = runTool({"preset", "save", scratch.path("x.fxb"), "--plugin",
                                halfGainFixturePluginPath()});
  EXPECT_EQ(bank.exitCode, 1);
  EXPECT_TRUE(contains(bank.err, "no bank to save")) << bank.err;
  // Checked before the successful save: neither the rejected command lines nor the failed bank may
  // leave a file behind.
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{});
  runOk({"preset", "save", scratch.path("x.fxp"), "--plugin", halfGainFixturePluginPath()});
  EXPECT_EQ(magicOf(scratch.path("x.fxp")), "CcnKFxCk");
}

}  // namespace
