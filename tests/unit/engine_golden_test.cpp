// Golden editor messages: the stream of display messages (meters, trace points,
// clip lamp, tempo, silence notice) that the engine sends while it renders the
// golden sessions must keep its order and every value bit. The audio of the
// same sessions is guarded through the plug-in (tests/host/engine_golden_test).
// After an intended change, DROVANELLE_GOLDEN_PRINT=1 prints the new rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/golden_render.h"
#include "tests/unit/engine_rig.h"

namespace {

// Recorded from the engine as first released.
constexpr GoldenRow kRecorded[] = {
    {"bursts", 44100, 0, 0x8742bb2cd9171553ull},
    {"bursts", 44100, 1, 0x1985735a8cff9551ull},
    {"bursts", 44100, 2, 0x994a959c1db1ffdeull},
    {"bursts", 44100, 3, 0x3b14d011af58cf7cull},
    {"bursts", 44100, 4, 0x8e4e0b5a462338b1ull},
    {"bursts", 44100, 5, 0x7b65ed30083399a0ull},
    {"bursts", 44100, 6, 0x5a2c678c8db8d9b5ull},
    {"bursts", 44100, 7, 0x7beaff3433d5d19bull},
    {"bursts", 44100, 8, 0xd6f8cc55f004c9b5ull},
    {"bursts", 48000, 0, 0x7ceffa95034b9353ull},
    {"bursts", 48000, 1, 0x311a7764d939c08cull},
    {"bursts", 48000, 2, 0x8647acfb107d1bdaull},
    {"bursts", 48000, 3, 0x0f4cf2cff50e6650ull},
    {"bursts", 48000, 4, 0xf01581d8be393a33ull},
    {"bursts", 48000, 5, 0x194c8a33aa221c1eull},
    {"bursts", 48000, 6, 0x0236717f486ec82cull},
    {"bursts", 48000, 7, 0xe80c6c3fbc6465c6ull},
    {"bursts", 48000, 8, 0xe8154603990edd7dull},
    {"sweep", 44100, 0, 0xad2a37cbccf46d9full},
    {"sweep", 44100, 1, 0x17446fca096a8d80ull},
    {"sweep", 44100, 2, 0x894ca80c71498c3cull},
    {"sweep", 44100, 3, 0x79cbfa5c8b06833cull},
    {"sweep", 44100, 4, 0x3e78615f922aa672ull},
    {"sweep", 44100, 5, 0xb0b03079c40c15e4ull},
    {"sweep", 44100, 6, 0xf562d2397d318440ull},
    {"sweep", 44100, 7, 0x4cb4039568f121f0ull},
    {"sweep", 44100, 8, 0xa7e743c58a38f356ull},
    {"sweep", 48000, 0, 0x30397cd7a12757fdull},
    {"sweep", 48000, 1, 0xc84842232e0695a2ull},
    {"sweep", 48000, 2, 0x8975f48c79603cb5ull},
    {"sweep", 48000, 3, 0xb10bfdd6cff58d7cull},
    {"sweep", 48000, 4, 0xf0ddfdabf46d91e7ull},
    {"sweep", 48000, 5, 0xf6b7d6dfd0c0cb25ull},
    {"sweep", 48000, 6, 0xeacd404d4bcdb2e3ull},
    {"sweep", 48000, 7, 0x490a41f1f4bc2d64ull},
    {"sweep", 48000, 8, 0x6aea50036b4e78b3ull},
    {"silence_then_sound", 44100, 0, 0x59c0beb599520819ull},
    {"silence_then_sound", 44100, 1, 0x76560ceb6447f6cbull},
    {"silence_then_sound", 44100, 2, 0x652d6b1c60718ff0ull},
    {"silence_then_sound", 44100, 3, 0xba325f2d1c556b93ull},
    {"silence_then_sound", 44100, 4, 0x716502fe239ba9cbull},
    {"silence_then_sound", 44100, 5, 0x6aaf43cb338c8660ull},
    {"silence_then_sound", 44100, 6, 0x706da0122f363df4ull},
    {"silence_then_sound", 44100, 7, 0xff923a46e948bf70ull},
    {"silence_then_sound", 44100, 8, 0xcb252e4927d294a8ull},
    {"silence_then_sound", 48000, 0, 0xa5065d23745f6b4full},
    {"silence_then_sound", 48000, 1, 0x506a08e84ea02b7full},
    {"silence_then_sound", 48000, 2, 0xa14eba53c5e93fccull},
    {"silence_then_sound", 48000, 3, 0x5a7802bfe98ebb4full},
    {"silence_then_sound", 48000, 4, 0xa5cef3c1334044c1ull},
    {"silence_then_sound", 48000, 5, 0xf8e9accad5122f80ull},
    {"silence_then_sound", 48000, 6, 0x751f2c5c1dbfdb31ull},
    {"silence_then_sound", 48000, 7, 0xdb91bd7e1117cd82ull},
    {"silence_then_sound", 48000, 8, 0x7f307df62be7563dull},
};

// GoogleTest calls this once per case to build the suffix of the test name. It needs names that
// are unique and hold only letters, digits and underscores, so goldenCaseName must tell cases
// apart by every field that varies.
std::string caseName(const testing::TestParamInfo<GoldenCase>& param) {
  return goldenCaseName(param.param);
}

class EngineDriver {
 public:
  // Keeps a reference only, so the rig must outlive the driver. The test declares the rig first
  // for that reason.
  explicit EngineDriver(EngineRig& engineRig) : rig(engineRig) {}

  void setParameter(int32_t index, float value) { rig.set(index, value); }
  void midi(uint8_t status, uint8_t data1, uint8_t data2) {
    rig.engine.handleMidi(status, data1, data2);
  }
  // Changes what the host will answer, not the engine itself: a new position or tempo counts from
  // the engine's next fetch, so it has to be set before the process call that should see it.
  void setTime(double ppq, double tempo, double barStart, int32_t numerator) {
    rig.host.answer = hostTime(ppq, tempo, barStart, numerator);
  }
  // Renders in place: the same two pointers serve as input and output, so the caller's samples are
  // overwritten and must be filled again before the next block.
  void process(float* left, float* right, int32_t frames) {
    float* channels[2] = {left, right};
    rig.engine.processReplacing(channels, channels, frames);
  }

 private:
  EngineRig& rig;
};

// Empty on purpose: each test builds its own rig in the body, because rate and program come from
// the parameter and no recorded message may carry over from another case.
class EngineMessagesGolden : public testing::TestWithParam<GoldenCase> {};

// Plays one whole session through a fresh engine, then folds the messages the fake host collected
// into a single hash and compares it with the recorded row for this case.
TEST_P(EngineMessagesGolden, MessagesMatchRecordedHash) {
  const GoldenCase& c = GetParam();
  EngineRig rig(c.rate, c.program);
  EngineDriver driver(rig);
  renderGolden(driver, *c.scenario, c.rate);

  // The hash depends on order: index first, then value, message by message. Swapping the two adds
  // or skipping a message kind changes every recorded row.
  GoldenHash hash;
  for (const RecordedMessage& message : rig.host.messages) {
    hash.add(static_cast<uint32_t>(message.index));
    hash.add(message.value);
  }
  // Printing does not depend on the comparison below, so one run with the variable set gives the
  // rows of all selected cases, including those that no longer match.
  if (goldenPrintRequested()) std::printf("%s\n", goldenRowText(c, hash.value()).c_str());
  EXPECT_EQ(hash.value(), recordedHash(kRecorded, c)) << goldenRowText(c, hash.value());
}

// The cases come from goldenCases(), not from kRecorded, so a new scenario, rate or program also
// needs its row in the table. The table now holds 3 scenarios x 2 rates x 9 programs = 54 rows.
INSTANTIATE_TEST_SUITE_P(AllPrograms, EngineMessagesGolden, testing::ValuesIn(goldenCases()),
                         caseName);

}  // namespace
