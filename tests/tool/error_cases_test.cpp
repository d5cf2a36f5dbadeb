// Every bad input: one line on standard error naming the problem, a non-zero
// exit, and no output file (nor a temporary one) left behind.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

// The files every case can refer to by name; the scratch folder must hold
// exactly these after a failed run.
class ErrorCases : public ::testing::Test {
 protected:
  // Runs before each TEST_F, so both tests on this fixture start from a newly filled folder.
  void SetUp() override {
    writeAudio(scratch.path("in.wav"), sineAudio(2, 4410, 440.0, 0.5f),
               SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch.path("three.wav"), sineAudio(3, 4410, 440.0, 0.5f),
               SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // 4800 frames at 48000 Hz last 0.1 s, like the 4410 frames of in.wav at 44100 Hz. Only the
    // rate matters here: it must differ from that of in.wav for the side-chain case.
    AudioData fast = sineAudio(1, 4800, 440.0, 0.5f);
    fast.sampleRate = 48000;
    writeAudio(scratch.path("in48k.wav"), fast, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The next three have a fitting file name but the wrong content, so the tool has to fail on
    // reading or loading them and not on the name.
    writeTextFile(scratch.path("text.wav"), "this is not a sound file\n");
    writeTextFile(scratch.path("bad.mid"), "MThd but not really a MIDI file at all");
    writeTextFile(scratch.path("notes.so"), "not a shared object");
    // A relative target is looked up from the link's own folder, so this leads to in.wav beside
    // it.
    ASSERT_EQ(symlink("in.wav", scratch.path("link.wav").c_str()), 0);
    // A hard link is a second name for the same file, with no path to follow back to in.wav.
    // Refusing to overwrite it takes a comparison of the files themselves, not of their paths.
    ASSERT_EQ(link(scratch.path("in.wav").c_str(), scratch.path("hard.wav").c_str()), 0);
    // Taken last, so that the list includes both links; a file added to the folder after this line
    // would count as left behind by the tool.
    fixtureFiles = scratch.entries();
  }

  // Replaces @NAME with the path of NAME in the scratch folder.
  std::vector<std::string> resolve(const std::vector<std::string>& args) const {
    // The plug-in names are tried before the general rule, so @mono is a fixture effect and cannot
    // refer to a file called mono in the folder. Other arguments, such as option names, pass
    // through unchanged.
    std::vector<std::string> resolved;
    for (const std::string& arg : args) {
      if (arg == "@mono") resolved.push_back(monoFixturePluginPath());
      else if (arg == "@instrument") resolved.push_back(fixturePluginPath("0x2"));
      else if (arg == "@sidechained") resolved.push_back(fixturePluginPath("2x1"));
      else if (arg == "@notVst") resolved.push_back(fixturePluginPath("2x2-none"));
      else if (arg == "@halfGain") resolved.push_back(halfGainFixturePluginPath());
      else if (!arg.empty() && arg[0] == '@') resolved.push_back(scratch.path(arg.substr(1)));
      else resolved.push_back(arg);
    }
    return resolved;
  }

  ScratchDirectory scratch;
  // The folder's entries after SetUp, compared with the entries after each failed run.
  std::vector<std::string> fixtureFiles;
};

// One command line that must fail, with placeholders that resolve() replaces just before the run.
struct ErrorCase {
  // Shown with any failure of this case.
  const char* what;
  std::vector<std::string> args;
  // Fragments that must each occur in the error line, in any order; together they check that it
  // names the problem and, in some cases, the valid choices.
  std::vector<std::string> messageParts;
};

const std::vector<ErrorCase>& errorCases() {
  // The paths stay unresolved here because the table is kept until the program ends, while the
  // scratch folder belongs to a single test.
  static const std::vector<ErrorCase> cases = {
      {"missing input", {"render", "@missing.wav", "-o", "@out.wav"}, {"cannot read the input"}},
      {"input that is no sound file", {"render", "@text.wav", "-o", "@out.wav"},
       {"cannot read the input", "text.wav"}},
      {"more than two channels", {"render", "@three.wav", "-o", "@out.wav"},
       {"has 3 channels", "mono or stereo"}},
      {"unknown output format", {"render", "@in.wav", "-o", "@out.mp3"},
       {"cannot tell the output format", ".wav, .aiff or .flac"}},
      {"float into FLAC", {"render", "@in.wav", "-o", "@out.flac", "--format", "float"},
       {"FLAC cannot hold float"}},
      {"unknown parameter", {"render", "@in.wav", "-o", "@out.wav", "--set", "Wobble=0.5"},
       {"unknown parameter \"Wobble\"", "11 \"Dry-Wet\"", "25 \"Env Speed\""}},
      {"parameter index out of range", {"render", "@in.wav", "-o", "@out.wav", "--set", "30=0.5"},
       {"there is no parameter 30", "0 \"Start=End\""}},
      {"unknown program", {"render", "@in.wav", "-o", "@out.wav", "--program", "Wah Wah"},
       {"unknown program \"Wah Wah\"", "7 \"Trance Groove\"", "8 \"User 0\""}},
      {"program number out of range", {"render", "-o", "@out.wav", "--program", "16"},
       {"there is no program 16", "0 \"Banjo Pluck\""}},
      {"value that is not a number", {"render", "@in.wav", "-o", "@out.wav", "--set", "Dry-Wet=half"},
       {"is not a number"}},
      {"value outside 0..1", {"render", "@in.wav", "-o", "@out.wav", "--set", "Dry-Wet=1.5"},
       {"outside 0..1"}},
      {"malformed MIDI file", {"render", "@in.wav", "-o", "@out.wav", "--midi", "@bad.mid"},
       {"is not a valid Standard MIDI File"}},
      {"missing MIDI file", {"render", "@in.wav", "-o", "@out.wav", "--midi", "@none.mid"},
       {"cannot read the MIDI file"}},
      {"missing plug-in", {"render", "@in.wav", "-o", "@out.wav", "--plugin", "@none.so"},
       {"cannot load the plug-in"}},
      {"plug-in that is no library", {"render", "@in.wav", "-o", "@out.wav", "--plugin", "@notes.so"},
       {"cannot load the plug-in"}},
      {"instrument", {"render", "@in.wav", "-o", "@out.wav", "--plugin", "@instrument"},
       {"has no audio input (an instrument, with 2 outputs)"}},
      {"instrument without MIDI", {"render", "-o", "@out.wav", "--plugin", "@instrument"},
       {"has no audio input", "instruments from --midi FILE without INPUT"}},
      {"instrument after an effect in a chain",
       {"render", "@in.wav", "-o", "@out.wav", "--plugin", "@mono", "--plugin", "@instrument"},
       {"has no audio input (an instrument, with 2 outputs)"}},
      {"a length for an effect's render", {"render", "@in.wav", "-o", "@out.wav", "--seconds", "2"},
       {"--seconds sets the length of an instrument's render"}},
      {"side-chain file for an effect without side-chain inputs",
       {"render", "@in.wav", "-o", "@out.wav", "--sidechain", "@in.wav"}, {"has no side-chain inputs"}},
      {"side-chain file at another rate",
       {"render", "@in.wav", "-o", "@out.wav", "--plugin", "@sidechained", "--sidechain", "@in48k.wav"},
       {"runs at 48000 Hz and the input at 44100 Hz"}},
      {"plug-in without entry", {"render", "@in.wav", "-o", "@out.wav", "--plugin", "@notVst"},
       {"exports neither VSTPluginMain nor main"}},
      {"editor picture from a plug-in without editor",
       {"render", "@in.wav", "-o", "@out.wav", "--plugin", "@halfGain", "--editor-png", "@e.png"},
       {"has no editor"}},
      {"output onto the input", {"render", "@in.wav", "-o", "@in.wav"},
       {"refusing to overwrite the input"}},
      {"output onto the input through a symbolic link", {"render", "@in.wav", "-o", "@link.wav"},
       {"refusing to overwrite the input"}},
      {"output onto the input through a hard link", {"render", "@hard.wav", "-o", "@in.wav"},
       {"refusing to overwrite the input"}},
      {"output onto the MIDI file", {"render", "@in.wav", "-o", "@bad.mid", "--midi", "@bad.mid"},
       {"refusing to overwrite the MIDI file"}},
      {"picture onto the output", {"render", "@in.wav", "-o", "@out.wav", "--editor-png", "@out.wav"},
       {"name the same file"}},
      {"editor scale above 3",
       {"render", "@in.wav", "-o", "@out.wav", "--editor-png", "@e.png", "--editor-scale", "4"},
       {"--editor-scale must be a number from 1 to 3"}},
      {"editor scale without a picture",
       {"render", "@in.wav", "-o", "@out.wav", "--editor-scale", "2"},
       {"--editor-scale goes with --editor-png"}},
      {"output into a missing folder", {"render", "@in.wav", "-o", "@nowhere/out.wav"},
       {"cannot create a file beside"}},
      {"no output", {"render", "@in.wav"}, {"render needs -o OUTPUT"}},
      {"unknown option", {"render", "@in.wav", "-o", "@out.wav", "--loud"}, {"unknown option \"--loud\""}},
      {"unknown sample format", {"render", "@in.wav", "-o", "@out.wav", "--format", "32"},
       {"--format must be float, 24 or 16"}},
      {"block size zero", {"render", "@in.wav", "-o", "@out.wav", "--block-size", "0"},
       {"--block-size must be"}},
      {"tempo that is not a number", {"render", "@in.wav", "-o", "@out.wav", "--tempo", "fast"},
       {"--tempo must be"}},
      {"time signature with a bad denominator",
       {"render", "@in.wav", "-o", "@out.wav", "--time-signature", "4/3"}, {"--time-signature must be"}},
      {"negative tail", {"render", "@in.wav", "-o", "@out.wav", "--tail", "-1"}, {"--tail must be"}},
      {"unknown command", {"play", "@in.wav"}, {"unknown command \"play\""}},
  };
  return cases;
}

TEST_F(ErrorCases, EachFailsWithOneLineAndLeavesNoFile) {
  // The cases share one folder, so a file left behind by one run also makes the checks of the runs
  // after it fail; look at the first failure.
  for (const ErrorCase& c : errorCases()) {
    SCOPED_TRACE(c.what);
    // Read before each run for the cases that aim the output at in.wav, directly or through a
    // link. Writing through link.wav or hard.wav would change this same content.
    const std::string inputBefore = readTextFile(scratch.path("in.wav"));
    const ToolRun run = runTool(resolve(c.args));
    // Any non-zero status will do here; which status goes with which kind of failure is checked in
    // the last test.
    EXPECT_NE(run.exitCode, 0);
    // Counting line ends catches both a second message and a line without its line end.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // rfind() with position 0 can only match at the start, so this checks that the line begins
    // with the prefix.
    EXPECT_EQ(run.err.rfind("drovanelle: ", 0), 0u) << run.err;
    for (const std::string& part : c.messageParts) {
      EXPECT_NE(run.err.find(part), std::string::npos) << "missing \"" << part << "\" in " << run.err;
    }
    // Nothing may reach standard output, so a script that reads it gets no partial result from a
    // failed run.
    EXPECT_EQ(run.out, "");
    // Catches an output, a picture or a temporary file under any name, and also a fixture file
    // that has gone missing.
    EXPECT_EQ(scratch.entries(), fixtureFiles);
    EXPECT_EQ(readTextFile(scratch.path("in.wav")), inputBefore);
  }
}

// The table only covers outputs that are absent or refused; here the output path is valid and
// taken, and the run fails over an unknown program.
TEST_F(ErrorCases, AFailedRunLeavesAnExistingOutputAsItWas) {
  // Plain text that no render would produce, so emptying or replacing the file shows in the
  // comparison.
  writeTextFile(scratch.path("out.wav"), "an earlier result");
  const ToolRun run = runTool(resolve({"render", "@in.wav", "-o", "@out.wav", "--program", "Nope"}));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(readTextFile(scratch.path("out.wav")), "an earlier result");
}

// Needs no fixture files: one command line is wrong in itself, the other is well formed but names
// a folder that does not exist.
TEST(ErrorExitCodes, CommandLineMistakesExitWithTwoOtherFailuresWithOne) {
  // The bad tempo must be rejected before anything is written, as x.wav is relative and would land
  // in the current folder.
  EXPECT_EQ(runTool({"render", "--tempo", "fast", "-o", "x.wav"}).exitCode, 2);
  EXPECT_EQ(runTool({"render", "/nonexistent/in.wav", "-o", "/nonexistent/out.wav"}).exitCode, 1);
}

}  // namespace
