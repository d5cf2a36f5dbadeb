// Golden output: every factory program and the start-up program, rendered
// through the plug-in's dispatcher on three inputs at two sample rates with
// parameter changes, MIDI and host time mid-stream, must hash to the recorded
// value. Any change of a single output bit fails here; after an intended change
// of the sound, DROVANELLE_GOLDEN_PRINT=1 prints the new table rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/golden_render.h"
#include "tests/support/plugin_host.h"

namespace {

// Recorded from the engine as first released.
constexpr GoldenRow kRecorded[] = {
    {"bursts", 44100, 0, 0xcb0ef96eca072aeeull},
    {"bursts", 44100, 1, 0x863c8aad93131be1ull},
    {"bursts", 44100, 2, 0xd3a6126630d6fc0full},
    {"bursts", 44100, 3, 0x47e48fee89d5e1b3ull},
    {"bursts", 44100, 4, 0x3c8230e37826557bull},
    {"bursts", 44100, 5, 0xe8d66d5bcbaeda4dull},
    {"bursts", 44100, 6, 0xb6880f3397af43f8ull},
    {"bursts", 44100, 7, 0x13d05449e01a5040ull},
    {"bursts", 44100, 8, 0xcc3281eca5a798beull},
    {"bursts", 48000, 0, 0xd4892bdb1a4bed0eull},
    {"bursts", 48000, 1, 0x2a4637f4e8c32c51ull},
    {"bursts", 48000, 2, 0x7f8ed01d68b224dcull},
    {"bursts", 48000, 3, 0x8cf188301786bb42ull},
    {"bursts", 48000, 4, 0x795ba149fd045040ull},
    {"bursts", 48000, 5, 0x1097e976a8831759ull},
    {"bursts", 48000, 6, 0x42642d62d480f4f3ull},
    {"bursts", 48000, 7, 0xe1e1408507233667ull},
    {"bursts", 48000, 8, 0x4efdc5aee9c001a8ull},
    {"sweep", 44100, 0, 0x751980f5522c2e65ull},
    {"sweep", 44100, 1, 0x178734a36d18c91eull},
    {"sweep", 44100, 2, 0xc0405faea1b023f9ull},
    {"sweep", 44100, 3, 0x74b63d65801e77eaull},
    {"sweep", 44100, 4, 0xaadb009c3b884dbaull},
    {"sweep", 44100, 5, 0xf0d8658d09aae546ull},
    {"sweep", 44100, 6, 0xf4b940eb2ad1a8e2ull},
    {"sweep", 44100, 7, 0x73b11468f56fcf19ull},
    {"sweep", 44100, 8, 0xcdd4f7af0c01bc63ull},
    {"sweep", 48000, 0, 0xfecad3c34b4fc8a2ull},
    {"sweep", 48000, 1, 0x6ac03d766fea4f08ull},
    {"sweep", 48000, 2, 0x3f9a229441c37124ull},
    {"sweep", 48000, 3, 0xb6f7feea0d6fb694ull},
    {"sweep", 48000, 4, 0xafe2b985cf98b251ull},
    {"sweep", 48000, 5, 0x030576d4b0995212ull},
    {"sweep", 48000, 6, 0x462e181674df9f7eull},
    {"sweep", 48000, 7, 0x3e3142ac132be927ull},
    {"sweep", 48000, 8, 0xef73a63f6fd44bfeull},
    {"silence_then_sound", 44100, 0, 0x6643d4d1351dfc89ull},
    {"silence_then_sound", 44100, 1, 0x35eef8bdca02d2f1ull},
    {"silence_then_sound", 44100, 2, 0xadf1b3809d796bf7ull},
    {"silence_then_sound", 44100, 3, 0xcf2575dadd0cfeeeull},
    {"silence_then_sound", 44100, 4, 0x462cfe7dc3b0b756ull},
    {"silence_then_sound", 44100, 5, 0x4dcf528890d1b97aull},
    {"silence_then_sound", 44100, 6, 0x29270e72009047feull},
    {"silence_then_sound", 44100, 7, 0xcb5451aa595e5224ull},
    {"silence_then_sound", 44100, 8, 0x981856092d30cb79ull},
    {"silence_then_sound", 48000, 0, 0x35e41605d7350089ull},
    {"silence_then_sound", 48000, 1, 0xcf463fcf771cde2aull},
    {"silence_then_sound", 48000, 2, 0xd2bff4dd7e1f6d37ull},
    {"silence_then_sound", 48000, 3, 0x003e86b59f877dd9ull},
    {"silence_then_sound", 48000, 4, 0x0c693c794d8068faull},
    {"silence_then_sound", 48000, 5, 0x30a806fdd6e66ea6ull},
    {"silence_then_sound", 48000, 6, 0x3d318608c17467abull},
    {"silence_then_sound", 48000, 7, 0x033f3714fcb99f4eull},
    {"silence_then_sound", 48000, 8, 0x5a90de8ef88a9bdaull},
};

// GoogleTest hands the name generator a TestParamInfo; the case itself is its param member.
std::string caseName(const testing::TestParamInfo<GoldenCase>& param) {
  return goldenCaseName(param.param);
}

// Adapter handed to renderGolden to play a scenario into a plug-in: it turns plain numbers into
// the host's event and time records. It keeps no state besides the reference, so what carries over
// between calls lives in the host and the plug-in.
class PluginDriver {
 public:
  // The host is held by reference and must outlive the driver; the test declares it first, so it
  // is destroyed last.
  explicit PluginDriver(PluginHost& pluginHost) : host(pluginHost) {}

  void setParameter(int32_t index, float value) { host.setParameter(index, value); }
  void midi(uint8_t status, uint8_t data1, uint8_t data2) {
    // Zeroed first, so the record passed on has a deltaFrames of 0 and no field left to chance,
    // which a bit-exact hash could not bear. The casts to char keep the bits: 0x90 stays 0x90
    // although it reads as negative where char is signed.
    VstMidiEvent event{};
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    host.sendMidi({event});
  }
  // The denominator is fixed at 4, so numerator is also the bar's length in quarter notes: ppq 9.5
  // with barStart 8 lies 1.5 quarter notes into the bar. The flags tell the plug-in which of the
  // fields hold values.
  void setTime(double ppq, double tempo, double barStart, int32_t numerator) {
    VstTimeInfo info{};
    info.sampleRate = 44100.0;
    info.ppqPos = ppq;
    info.tempo = tempo;
    info.barStartPos = barStart;
    info.timeSigNumerator = numerator;
    info.timeSigDenominator = 4;
    info.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                 kVstTimeSigValid;
    host.setTimeInfo(info);
  }
  void process(float* left, float* right, int32_t frames) {
    // One array serves as input and output, so the rendered samples replace the input in the
    // caller's buffers; the array itself lasts only for this call.
    float* channels[2] = {left, right};
    host.processReplacing(channels, channels, frames);
  }

 private:
  PluginHost& host;
};

// Holds nothing of its own: each case builds a new PluginHost in the test body.
class EngineGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(EngineGolden, OutputMatchesRecordedHash) {
  const GoldenCase& c = GetParam();
  PluginHost host;
  ASSERT_NE(host.effect(), nullptr);
  host.startProcessing(c.rate, 1024);
  // The start-up case sends no program change, so it renders the state the plug-in has when it is
  // created.
  if (c.program != kGoldenStartUpProgram) host.dispatch(effSetProgram, 0, c.program);

  PluginDriver driver(host);
  const uint64_t hash = renderGolden(driver, *c.scenario, c.rate);
  // Printed before the comparison and for matching hashes too, so a full run gives the complete
  // table.
  if (goldenPrintRequested()) std::printf("%s\n", goldenRowText(c, hash).c_str());
  EXPECT_EQ(hash, recordedHash(kRecorded, c)) << goldenRowText(c, hash);
}

// kRecorded holds 3 inputs times 2 rates times 9 program numbers, 54 rows; a case added to
// goldenCases needs a row there.
INSTANTIATE_TEST_SUITE_P(AllPrograms, EngineGolden, testing::ValuesIn(goldenCases()),
                         caseName);

}  // namespace
