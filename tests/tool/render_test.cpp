// `drovanelle render` end to end: the executable run as a user runs it, its
// output files read back and compared.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

// Float samples come back from the file as they went in, so the tests can compare them bit for bit
// instead of allowing for rounding to integers.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Runs `render` with the given arguments between the subcommand and --quiet, and takes them by
// value so that it can add both. A non-zero exit is recorded with what the tool printed to stderr,
// but the caller goes on: gtest's ASSERT macros return void and cannot be used in a function that
// returns a value.
ToolRun renderOk(std::vector<std::string> args) {
  args.insert(args.begin(), "render");
  args.push_back("--quiet");
  ToolRun run = runTool(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run;
}

// Root mean square of the samples from index `from` on, which lets a caller leave out the first
// frames while the mix still settles. `from` must not be past the end. The divisor is at least 1,
// so an empty range gives 0 and not NaN.
double rms(const std::vector<float>& signal, std::size_t from = 0) {
  double sum = 0.0;
  for (std::size_t i = from; i < signal.size(); ++i) sum += double(signal[i]) * signal[i];
  return std::sqrt(sum / double(std::max<std::size_t>(1, signal.size() - from)));
}

// With no input path the tool renders its built-in demo loop. The loop is rendered once through a
// program and twice with the effect mixed out, so the test can tell what the effect does from what
// the loop holds, and can see that the loop is the same on each run.
TEST(Render, TheDemoRendersEightBarsThatTheEffectChanges) {
  const ScratchDirectory scratch;
  // No --format here, so this run also shows the default for the demo, 24-bit PCM, which is
  // checked below.
  renderOk({"-o", scratch.path("demo.wav"), "--program", "Trance Groove"});
  // Dry/wet 0 hands back the demo loop itself once the mix has settled.
  renderOk({"-o", scratch.path("dry.wav"), "--set", "Dry-Wet=0", "--format", "float"});
  renderOk({"-o", scratch.path("dry-again.wav"), "--set", "Dry-Wet=0", "--format", "float"});

  const AudioData wet = readAudio(scratch.path("demo.wav"));
  const AudioData dry = readAudio(scratch.path("dry.wav"));
  const AudioData dryAgain = readAudio(scratch.path("dry-again.wav"));
  EXPECT_EQ(wet.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24);
  ASSERT_EQ(wet.channels.size(), 2u);
  ASSERT_EQ(dry.channels.size(), 2u);
  EXPECT_EQ(wet.sampleRate, 44100);
  EXPECT_EQ(wet.frames(), 705600u);  // 8 bars of 4 beats at 120 BPM
  EXPECT_EQ(dry.frames(), 705600u);
  EXPECT_EQ(dry.channels, dryAgain.channels) << "the demo loop differs between runs";
  EXPECT_GT(rms(dry.channels[0]), 0.02) << "the demo loop should not be silent";
  // Subtract the dry loop sample by sample: what is left is the effect's own contribution. Its
  // level must be over a fifth of the dry level, far more than the rounding between a 24-bit and a
  // float file could make.
  for (std::size_t c = 0; c < 2; ++c) {
    std::vector<float> difference(wet.frames());
    for (std::size_t i = 0; i < wet.frames(); ++i) {
      difference[i] = wet.channels[c][i] - dry.channels[c][i];
    }
    EXPECT_GT(rms(difference, 501), 0.2 * rms(dry.channels[c], 501)) << "channel " << c;
  }
}

// One input layout and block size. The block size is text because it goes to the command line as
// it stands.
struct DryCase {
  const char* name;
  int channels;
  const char* blockSize;
};

class RenderDry : public ::testing::TestWithParam<DryCase> {};

// The input has 44137 frames: 86 blocks of 512 and 105 frames over, or 441 blocks of 100 and 37
// over. The last, partly filled block therefore has to come out complete as well, and the output
// must have neither lost nor gained frames.
TEST_P(RenderDry, DryWetZeroGivesTheInputBackSampleExactOnceTheMixHasSettled) {
  const DryCase& c = GetParam();
  const ScratchDirectory scratch;
  // Frames that fill no whole number of blocks, channels that differ.
  AudioData input = sineAudio(c.channels, 44100 + 37, 440.0, 0.5f);
  // Only the last channel is reshaped. With stereo input the two sides then differ, so swapped or
  // summed channels would show; with mono input it is the one channel there is.
  for (std::size_t i = 0; i < input.frames(); ++i) {
    input.channels.back()[i] *= (i % 7 == 0) ? -0.75f : 0.9f;
  }
  writeAudio(scratch.path("in.wav"), input, kFloatWav);
  // The parameter name in lower case and the spaces around the equals sign are deliberate input:
  // --set has to accept them. The setting must also hold over whatever mix the named program
  // brings.
  renderOk({scratch.path("in.wav"), "-o", scratch.path("out.wav"), "--program", "Banjo Pluck",
            "--set", "dry-wet = 0", "--block-size", c.blockSize});

  const AudioData output = readAudio(scratch.path("out.wav"));
  EXPECT_EQ(output.format, kFloatWav);  // the input's format by default
  ASSERT_EQ(output.channels.size(), 2u);
  ASSERT_EQ(output.frames(), input.frames());
  for (std::size_t channel = 0; channel < 2; ++channel) {
    // The source for each output channel: 0 and 1 for stereo input, 0 both times for mono, which
    // must appear on both sides.
    const std::vector<float>& source = input.channels[std::min<std::size_t>(channel, c.channels - 1)];
    // The first 501 frames are left out on both sides, so an index into these vectors is 501 less
    // than the frame in the file. The failure message adds it back.
    const std::vector<float> settledIn(source.begin() + 501, source.end());
    const std::vector<float> settledOut(output.channels[channel].begin() + 501,
                                        output.channels[channel].end());
    // firstDifference gives the full length when nothing differs, so equality with the size means
    // each settled sample matches exactly.
    EXPECT_EQ(firstDifference(settledIn, settledOut), settledIn.size())
        << "channel " << channel << " differs at frame " << 501 + firstDifference(settledIn, settledOut);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderDry,
                         ::testing::Values(DryCase{"stereo", 2, "512"},
                                           DryCase{"monoOnBothChannels", 1, "100"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A steady 440 Hz tone that never reaches the audio trigger's threshold, so
// only MIDI notes start sweeps.
void writeToneWithoutTransients(const std::string& path, std::size_t frames) {
  // The peak of 0.25 stays below the Threshold of 1 that the MIDI test sets.
  writeAudio(path, sineAudio(2, frames, 440.0, 0.25f), kFloatWav);
}

// The file has 96 ticks a quarter. Ticks 0 to 192 are two beats of 0.5 s, ticks 192 to 288 one
// beat of 1 s, so the note falls at 2 s, frame 88200. A reader that missed the tempo change would
// put it at 1.5 s, frame 66150.
TEST(Render, MidiNotesStartSweepsAtTheirSampleByTheFilesTempoMap) {
  const ScratchDirectory scratch;
  writeToneWithoutTransients(scratch.path("tone.wav"), 3 * 44100);
  // One second at 120 BPM, then one beat at 60 BPM: the note is at 2 s.
  writeMidiFile(scratch.path("note.mid"), 96, {{0, 500000}, {192, 1000000}},
                {{288, {0x90, 60, 100}}, {320, {0x80, 60, 0}}});
  // Both renders share these arguments, so the MIDI file is the only thing that can make their
  // outputs differ. At 441 frames a block, frame 88200 is the start of block 200.
  const std::vector<std::string> common = {
      scratch.path("tone.wav"), "--program", "Banjo Pluck", "--set", "Midi Trig=1",
      "--set", "Threshold=1", "--block-size", "441"};
  std::vector<std::string> withMidi = common;
  withMidi.insert(withMidi.end(), {"-o", scratch.path("midi.wav"), "--midi", scratch.path("note.mid")});
  std::vector<std::string> withoutMidi = common;
  withoutMidi.insert(withoutMidi.end(), {"-o", scratch.path("plain.wav")});
  renderOk(withMidi);
  renderOk(withoutMidi);

  const AudioData triggered = readAudio(scratch.path("midi.wav"));
  const AudioData plain = readAudio(scratch.path("plain.wav"));
  ASSERT_EQ(triggered.frames(), plain.frames());
  // This checks two things at once: the outputs are identical up to the note, and they part at
  // exactly its frame.
  EXPECT_EQ(firstDifference(triggered.channels[0], plain.channels[0]), 88200u);
  // A first difference could be a tiny one, so the largest one after the note is measured too.
  float largest = 0.0f;
  for (std::size_t i = 88200; i < plain.frames(); ++i) {
    largest = std::max(largest, std::fabs(triggered.channels[0][i] - plain.channels[0][i]));
  }
  EXPECT_GT(largest, 0.02f) << "the sweep should be clearly audible";
}

// Per 441-frame window (five periods of 500 Hz at 44100 Hz), the largest
// magnitude: constant once a static filter has settled.
std::vector<float> windowPeaks(const std::vector<float>& signal, std::size_t from) {
  std::vector<float> peaks;
  // A last stretch shorter than 441 frames is dropped, since it would not cover the same five
  // periods. Five whole periods also mean that each window samples the tone at the same phases, so
  // a steady signal gives equal peaks.
  for (std::size_t start = from; start + 441 <= signal.size(); start += 441) {
    float peak = 0.0f;
    for (std::size_t i = start; i < start + 441; ++i) peak = std::max(peak, std::fabs(signal[i]));
    peaks.push_back(peak);
  }
  return peaks;
}

// Largest value minus smallest. The list must not be empty, because both iterators are
// dereferenced.
float spread(const std::vector<float>& values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return *high - *low;
}

// The same tone and settings are rendered with and without host time. Where the two outputs part
// shows when the grid first triggers, and the window peaks after that show whether the filter
// moves at all.
TEST(Render, WithoutHostTimeAGridSyncedProgramStopsTriggering) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("tone.wav"), sineAudio(2, 4 * 44100, 500.0, 0.25f), kFloatWav);
  // Trig Sync 0.4 is its third step: a quarter-note grid.
  const std::vector<std::string> common = {scratch.path("tone.wav"), "--program", "Banjo Pluck",
                                           "--set", "Trig Sync=0.4"};
  std::vector<std::string> synced = common;
  synced.insert(synced.end(), {"-o", scratch.path("synced.wav")});
  std::vector<std::string> timeless = common;
  timeless.insert(timeless.end(), {"-o", scratch.path("timeless.wav"), "--no-host-time"});
  renderOk(synced);
  renderOk(timeless);

  const AudioData withTime = readAudio(scratch.path("synced.wav"));
  const AudioData withoutTime = readAudio(scratch.path("timeless.wav"));
  // The first grid point is one beat (22050 frames at 120 BPM) into bar 1.
  const std::size_t firstTrigger = firstDifference(withTime.channels[0], withoutTime.channels[0]);
  // Two frames of tolerance, because a sweep need not change the output on the very frame it
  // starts. If the outputs never differed, the index would be the full length, 176400, and fail
  // here.
  EXPECT_NEAR(double(firstTrigger), 22050.0, 2.0);
  // From frame 22050 to the end there are 154350 frames, exactly 350 windows, all after the first
  // grid point.
  const std::vector<float> steady = windowPeaks(withoutTime.channels[0], 22050);
  const std::vector<float> sweeping = windowPeaks(withTime.channels[0], 22050);
  // The limits are relative to the loudest window. At a peak of 0.25 the steady render may vary by
  // less than 0.000025, while the sweeping one must vary by more than 0.05.
  EXPECT_LT(spread(steady), 1e-4f * *std::max_element(steady.begin(), steady.end()))
      << "without host time the filter must stay where it is";
  EXPECT_GT(spread(sweeping), 0.2f * *std::max_element(sweeping.begin(), sweeping.end()))
      << "with host time the grid must keep triggering sweeps";
}

// The host must not depend on its own effect: here the plug-in is a fixture that halves its input.
// The 3000 frames make 46 blocks of 64 and a rest of 56.
TEST(Render, AForeignStereoEffectRunsAsWell) {
  const ScratchDirectory scratch;
  const AudioData input = sineAudio(2, 3000, 1000.0, 0.8f);
  writeAudio(scratch.path("in.wav"), input, kFloatWav);
  renderOk({scratch.path("in.wav"), "-o", scratch.path("out.aiff"), "--format", "float",
            "--plugin", halfGainFixturePluginPath(), "--block-size", "64"});
  const AudioData output = readAudio(scratch.path("out.aiff"));
  // The container follows the output's extension although the input is a WAV file; --format
  // chooses only the sample format.
  EXPECT_EQ(output.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AIFF);
  ASSERT_EQ(output.frames(), input.frames());
  for (std::size_t i = 0; i < input.frames(); ++i) {
    // Exact comparison is right here, since halving a float of this size changes only its
    // exponent. ASSERT stops at the first wrong frame instead of reporting thousands.
    ASSERT_EQ(output.channels[1][i], 0.5f * input.channels[1][i]) << "frame " << i;
  }
}

// Half a second of tail at 44100 Hz is 22050 frames, added to the 1000 of the input. The FLAC
// container comes from the extension, the 16-bit samples from the input.
TEST(Render, TheTailKeepsProcessingSilenceAfterTheInput) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), sineAudio(1, 1000, 440.0, 0.5f), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  renderOk({scratch.path("in.wav"), "-o", scratch.path("out.flac"), "--tail", "0.5"});
  const AudioData output = readAudio(scratch.path("out.flac"));
  EXPECT_EQ(output.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  EXPECT_EQ(output.frames(), 1000u + 22050u);
}

// The README's first command: the demo through a factory program, with a
// picture of the editor as it stands at the end.
TEST(Render, TheDemoCommandWritesTheEditorPicture) {
  const ScratchDirectory scratch;
  const ToolRun run = runTool({"render", "-o", scratch.path("demo.wav"), "--program",
                               "Trance Groove", "--editor-png", scratch.path("demo-editor.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The listing must match exactly, so a temporary file left beside the two outputs fails the test
  // as well.
  EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"demo-editor.png", "demo.wav"}));
  std::ifstream png(scratch.path("demo-editor.png"), std::ios::binary);
  // Zeroed first, so a missing or short file leaves zeros, which fail the checks below.
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, header)) << "not a PNG file";
  // In a PNG the 8-byte signature is followed by the IHDR chunk's length and type, 4 bytes each,
  // so the width is at byte 16 and the height at byte 20, both big-endian.
  const unsigned width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
  const unsigned height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
  EXPECT_GT(width, 100u);
  EXPECT_GT(height, 100u);
}

// Scale 2 must give 920 by 692 pixels, that is 460 by 346 doubled. In the header the width then
// reads 00 00 03 98, which is 3 * 256 + 152 = 920.
TEST(Render, TheEditorPictureAtScaleTwoIsTwiceTheSize) {
  const ScratchDirectory scratch;
  const ToolRun run = runTool({"render", "-o", scratch.path("demo.wav"), "--editor-png",
                               scratch.path("editor.png"), "--editor-scale", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream png(scratch.path("editor.png"), std::ios::binary);
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
  const unsigned height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
  EXPECT_EQ(width, 920u);
  EXPECT_EQ(height, 692u);
}

}  // namespace

namespace {

// The value the hint proposes, from "try --set Threshold=0.123".
std::string proposedThreshold(const std::string& text) {
  const std::string marker = "try --set Threshold=";
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  // Takes the text up to the end of the line. If the hint is the last thing printed without a
  // newline, find gives npos, the count is huge, and substr cuts it to what is left.
  return text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
}

// Runs the tool without --quiet and follows the hint as a user would: one render that triggers,
// one that cannot, and one with the threshold that the second proposed.
TEST(RenderSummary, CountsTheSweepsAndHintsAtTheThresholdWhenNoneFired) {
  const ScratchDirectory scratch;
  const ToolRun swept = runTool({"render", "-o", scratch.path("a.wav"), "--program", "Banjo Pluck"});
  ASSERT_EQ(swept.exitCode, 0) << swept.err;
  EXPECT_NE(swept.out.find(" sweeps triggered by audio transients (Trig Sync \"Audio\"); input peak -"),
            std::string::npos) << swept.out;
  EXPECT_EQ(swept.out.find("hint"), std::string::npos) << swept.out;
  // One newline means the summary is a single line, with no hint after it.
  EXPECT_EQ(std::count(swept.out.begin(), swept.out.end(), '\n'), 1) << swept.out;

  // Nothing in the demo reaches full scale: no sweep, and a hint.
  const ToolRun quiet = runTool({"render", "-o", scratch.path("b.wav"), "--program", "Banjo Pluck",
                                 "--set", "Threshold=1"});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with the count.
  EXPECT_EQ(quiet.out.rfind("0 sweeps triggered", 0), 0u) << quiet.out;
  EXPECT_NE(quiet.out.find("below the \"Threshold\" of 100.0 %"), std::string::npos) << quiet.out;
  const std::string proposed = proposedThreshold(quiet.out);
  // An empty string means there was no hint; stop here, or the next run would be given a setting
  // without a value.
  ASSERT_FALSE(proposed.empty()) << quiet.out;

  // The value the hint proposes makes the audio trigger again.
  const ToolRun retried = runTool({"render", "-o", scratch.path("c.wav"), "--program", "Banjo Pluck",
                                   "--set", "Threshold=" + proposed});
  ASSERT_EQ(retried.exitCode, 0) << retried.err;
  EXPECT_EQ(retried.out.find("0 sweeps"), std::string::npos) << retried.out;
  EXPECT_EQ(retried.out.find("hint"), std::string::npos) << retried.out;

  // --quiet: nothing at all.
  const ToolRun silent = runTool({"render", "-o", scratch.path("d.wav"), "--quiet"});
  EXPECT_EQ(silent.out, "");
}

// For a plug-in other than the tool's own the summary gives levels only. A peak of 0.5 is 20 *
// log10(0.5) = -6.02 dB, and the halved 0.25 is -12.04 dB, printed as -6.0 and -12.0. At 441 Hz a
// period is 100 frames, so a sample lies on or very near the crest.
TEST(RenderSummary, AnyOtherEffectGetsItsPeaks) {
  const ScratchDirectory scratch;
  writeAudio(scratch.path("in.wav"), sineAudio(2, 44100, 441.0, 0.5f), kFloatWav);
  const ToolRun run = runTool({"render", scratch.path("in.wav"), "-o", scratch.path("out.wav"),
                               "--plugin", halfGainFixturePluginPath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "input peak -6.0 dBFS, output peak -12.0 dBFS\n");
}

}  // namespace
