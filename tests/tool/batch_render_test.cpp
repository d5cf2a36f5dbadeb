// render IN1 IN2 ... --out-dir DIR: the same files as rendering each input
// alone, a failing input that costs only its own output, and outputs that
// would collide refused before anything starts.
#include <gtest/gtest.h>
#include <pty.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "batch/batch_render.h"
#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The names in a folder, hidden ones included, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no fixed order; sorted, they can be compared with a
  // literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// Takes head by value and returns the extended copy, so a caller's list stays as it was and can be
// used for several runs.
std::vector<std::string> withArgs(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Inputs that differ in channels, length, rate and sample format.
class BatchRender : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, which has its own scratch directory, so no test sees
  // another's outputs.
  void SetUp() override {
    // 30001 frames are a hundred blocks of 300 and one frame over, so the length does not fit the
    // block size in settings.
    writeAudio(scratch.path("kick.wav"), sineAudio(2, 30001, 55.0, 0.9f), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeAudio(scratch.path("snare.wav"), sineAudio(1, 12345, 180.0, 0.7f), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    writeAudio(scratch.path("pad.flac"), sineAudio(2, 48000, 330.0, 0.4f, 48000),
               SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    writeAudio(scratch.path("hat.aiff"), sineAudio(2, 7000, 4000.0, 0.3f), SF_FORMAT_AIFF | SF_FORMAT_PCM_24);
  }

  ScratchDirectory scratch;
  const std::vector<std::string> inputs = {"kick.wav", "snare.wav", "pad.flac", "hat.aiff"};
  // Shared by the batch and the single renders; the comparison of their bytes means something only
  // while both get the same settings.
  const std::vector<std::string> settings = {"--program", "Trance Groove", "--set", "Threshold=0.05",
                                             "--tail", "0.25", "--block-size", "300"};
};

TEST_F(BatchRender, EveryOutputEqualsTheInputRenderedAlone) {
  std::vector<std::string> batch = {"render"};
  for (const std::string& input : inputs) batch.push_back(scratch.path(input));
  // Three jobs for four inputs: renders can overlap, and one has to wait for a free place.
  batch = withArgs(batch, {"--out-dir", scratch.path("out"), "--suffix", "-tg", "--jobs", "3"});
  // Runs without --quiet, so the empty error output checked below comes from not being on a
  // terminal.
  const ToolRun run = runTool(withArgs(batch, settings));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no bar off a terminal

  // In the sorted order of namesIn, not in that of the inputs.
  const std::vector<std::string> expected = {"hat-tg.aiff", "kick-tg.wav", "pad-tg.flac", "snare-tg.wav"};
  EXPECT_EQ(namesIn(scratch.path("out")), expected);
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    // Lies beside the inputs rather than in the batch's folder, whose listing was already checked.
    const std::string alone = scratch.path("alone-" + input);
    runTool(withArgs({"render", scratch.path(input), "-o", alone, "--quiet"}, settings));
    // Splits at the first dot, which is enough for these names: "kick.wav" gives "kick" and
    // ".wav", and so "out/kick-tg.wav".
    const std::string stem = input.substr(0, input.find('.'));
    const std::string output = scratch.path("out/" + stem + "-tg" + input.substr(input.find('.')));
    const std::string bytes = readTextFile(output);
    // A missing file reads as empty text, and two missing files would be equal; the least size
    // rules that out.
    EXPECT_GT(bytes.size(), 1000u);
    // Compared as a bool so that a failure prints the path and not the bytes of two audio files.
    EXPECT_TRUE(bytes == readTextFile(alone)) << output << " differs from the render of the input alone";
    // A float WAV's peak chunk would hold the second it was written in.
    EXPECT_EQ(bytes.find("PEAK"), std::string::npos) << output;
  }
}

TEST_F(BatchRender, AFailingInputGetsItsLineAndTheOthersAreWritten) {
  writeTextFile(scratch.path("notes.wav"), "not a sound file at all");
  writeAudio(scratch.path("surround.wav"), sineAudio(6, 100, 440.0, 0.5f), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // The good inputs stand first and last, so the batch has to go on after both failures to write
  // snare.wav.
  const ToolRun run = runTool({"render", scratch.path("kick.wav"), scratch.path("notes.wav"),
                               scratch.path("surround.wav"), scratch.path("snare.wav"), "--out-dir",
                               scratch.path("out"), "--jobs", "2"});
  // Status 1 is for work that failed, whereas mistakes on the command line give 2.
  EXPECT_EQ(run.exitCode, 1);
  // One line for each of the two failed inputs and one for the final count.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
  EXPECT_TRUE(contains(run.err, "cannot read the input " + scratch.path("notes.wav"))) << run.err;
  EXPECT_TRUE(contains(run.err, "surround.wav has 6 channels")) << run.err;
  EXPECT_TRUE(contains(run.err, "drovanelle: 2 of 4 inputs failed")) << run.err;
  // Neither the failed outputs nor a temporary file of theirs.
  EXPECT_EQ(namesIn(scratch.path("out")), (std::vector<std::string>{"kick.wav", "snare.wav"}));
}

TEST_F(BatchRender, AnInputThatCrashesThePlugInCostsOnlyItsOwnOutput) {
  AudioData poison = sineAudio(2, 1000, 440.0, 0.5f);
  // A single infinite sample, in the right channel only. The file has to be a float WAV, since
  // integer samples cannot hold infinity.
  poison.channels[1][700] = std::numeric_limits<float>::infinity();
  writeAudio(scratch.path("poison.wav"), poison, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  const ToolRun run = runTool({"render", scratch.path("kick.wav"), scratch.path("poison.wav"),
                               scratch.path("snare.wav"), "--out-dir", scratch.path("out"),
                               "--plugin", programFixturePluginPath()});
  EXPECT_EQ(run.exitCode, 1);
  // Signal 6 is SIGABRT on Linux. The plug-in's abort ends only the process of that render, so the
  // tool survives to report it and the two other inputs are still written.
  EXPECT_TRUE(contains(run.err, "poison.wav: the render process was ended by signal 6")) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  // No temporary file of the crashed render is left either.
  EXPECT_EQ(namesIn(scratch.path("out")), (std::vector<std::string>{"kick.wav", "snare.wav"}));
}

TEST_F(BatchRender, OutputsThatWouldOverwriteAnInputOrEachOtherAreRefusedBeforeAnythingStarts) {
  std::filesystem::create_directory(scratch.path("other"));
  writeAudio(scratch.path("other/kick.wav"), sineAudio(1, 100, 440.0, 0.5f), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  writeAudio(scratch.path("other/kick-x.wav"), sineAudio(1, 100, 440.0, 0.5f), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // Taken after the extra inputs are made and kept for all cases, so anything a refused batch
  // wrote, a new "out" folder included, would show in the next comparison.
  const std::vector<std::string> before = scratch.entries();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> messageParts;
  };
  // Outputs are named after their inputs plus the suffix. In the second case kick.wav with "-x"
  // lands on other/kick-x.wav, which is itself an input. In the fourth, "./kick.wav" is another
  // spelling of the same path, so comparing the arguments as plain text would not find the clash.
  // The MIDI case names a file that does not exist, so the clash must be reported ahead of any
  // failure to read it.
  const std::vector<Case> cases = {
      {"into the inputs' own folder",
       {scratch.path("snare.wav"), scratch.path("kick.wav"), "--out-dir", scratch.path("")},
       {"refusing to overwrite the input", "snare.wav"}},
      {"onto another input",
       {scratch.path("kick.wav"), scratch.path("other/kick-x.wav"), "--out-dir", scratch.path("other"),
        "--suffix", "-x"},
       {"refusing to overwrite the input", "other/kick-x.wav", "with the output of"}},
      {"two inputs of one name",
       {scratch.path("kick.wav"), scratch.path("other/kick.wav"), "--out-dir", scratch.path("out")},
       {"would both be written to", "out/kick.wav"}},
      {"one input twice",
       {scratch.path("kick.wav"), scratch.path("./kick.wav"), "--out-dir", scratch.path("out")},
       {"would both be written to"}},
      {"onto the MIDI file",
       {scratch.path("kick.wav"), "--out-dir", scratch.path(""), "--suffix", "-x", "--midi",
        scratch.path("kick-x.wav")},
       {"refusing to overwrite the MIDI file"}},
      {"settings the plug-in refuses",
       {scratch.path("kick.wav"), scratch.path("snare.wav"), "--out-dir", scratch.path("out"),
        "--program", "Wah Wah"},
       {"unknown program \"Wah Wah\""}},
      {"an instrument, which takes no audio",
       {scratch.path("kick.wav"), "--out-dir", scratch.path("out"), "--plugin", fixturePluginPath("0x2")},
       {"has no audio input"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = runTool(withArgs({"render"}, c.args));
    EXPECT_EQ(run.exitCode, 1);
    // One line even where two inputs share the fault: the unknown program is reported for the
    // batch and not once per input.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const std::string& part : c.messageParts) {
      EXPECT_TRUE(contains(run.err, part)) << "missing \"" << part << "\" in " << run.err;
    }
    EXPECT_EQ(scratch.entries(), before);
  }
}

TEST(BatchCommandLine, OutDirAndDashOAreTwoFormsThatDoNotMix) {
  const ScratchDirectory scratch;
  // None of these inputs is created. The command line has to be refused by its form, with status
  // 2, before a file is looked for. The rows cover two inputs with -o, both forms at once, no
  // input, options that belong to the other form, zero jobs, and a suffix that would lead into
  // another folder.
  const std::vector<std::vector<std::string>> mistakes = {
      {"render", "a.wav", "b.wav", "-o", "x.wav"},
      {"render", "a.wav", "-o", "x.wav", "--out-dir", "out"},
      {"render", "--out-dir", "out"},
      {"render", "a.wav", "--out-dir", "out", "--editor-png", "e.png"},
      {"render", "a.wav", "-o", "x.wav", "--jobs", "2"},
      {"render", "a.wav", "--out-dir", "out", "--jobs", "0"},
      {"render", "a.wav", "--out-dir", "out", "--suffix", "a/b"},
  };
  for (const auto& args : mistakes) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 2) << args.back() << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // The input's folder is dropped, the suffix goes before the extension, and the extension keeps
  // its case.
  EXPECT_EQ(batchOutputPath("/music/Kick 01.WAV", "out", "-wet"), "out/Kick 01-wet.WAV");
  // With an empty suffix the name stays whole, inner dot included.
  EXPECT_EQ(batchOutputPath("loop.tar.flac", "/tmp/x", ""), "/tmp/x/loop.tar.flac");
}

// On a terminal the batch keeps one line: the files done and the rate.
TEST_F(BatchRender, OnATerminalOneBarCountsTheFilesAndTheRate) {
  std::vector<std::string> args = {toolPath(), "render"};
  for (const std::string& input : inputs) args.push_back(scratch.path(input));
  args = withArgs(args, {"--out-dir", scratch.path("out"), "--jobs", "2"});
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not change from here until the exec.
  // execv finds the end of the list by the null pointer added last.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int terminal = -1;
  // Gives the child a pseudo-terminal as its standard input, output and error, which makes the
  // tool draw its bar; the parent reads the other end.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execv(argv[0], argv.data());
    // Reached only if the exec fails. _exit leaves without running the test program's exit
    // handlers or flushing its copied buffers a second time, and the 127 then fails the status
    // check below.
    _exit(127);
  }
  std::string screen;
  char buffer[4096];
  for (;;) {
    // Read to the end before waiting for the child: a terminal's buffer is small, and a tool
    // blocked on writing to it would never exit.
    const ssize_t count = read(terminal, buffer, sizeof buffer);
    if (count <= 0) break;  // EIO once the tool has ended
    screen.append(buffer, static_cast<std::size_t>(count));
  }
  close(terminal);
  int status = 0;
  // Collects the child's status, so that no zombie is left and a death by signal can be told from
  // a normal exit.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
  // The screen text holds every state the bar went through, so these look for the final one
  // anywhere in it.
  EXPECT_TRUE(contains(screen, "4/4 files")) << screen;
  EXPECT_TRUE(contains(screen, "s of audio per second")) << screen;
  EXPECT_TRUE(contains(screen, "[##############################]")) << screen;
}

}  // namespace
