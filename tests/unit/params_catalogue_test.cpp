// Names, labels, value texts and reported values as the host reads them.
#include <cmath>
#include <cstring>
#include <limits>

#include "params/parameter_ids.h"
#include "tests/unit/params_fixture.h"

namespace {

// Used for switch, text and read-back cases. Since NaN never equals itself, the read-back test
// asks std::isnan instead of comparing.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct NameCase {
  int32_t index;
  const char* name;
  // Parameters without a unit carry four blanks, not an empty string, and the comparison is exact.
  const char* label;
};

// Exact strings, trailing blanks included: hosts show and some store them.
constexpr NameCase kNames[] = {
    {kStartIsEnd, "Start=End ", "    "},    {kStartFreq, "Start Freq ", "    "},
    {kEndFreq, "End Freq ", "    "},        {kAttack, "Attack ", "    "},
    {kHold, "Hold ", "    "},               {kDecay, "Decay ", "    "},
    {kStartFlip, "Start Flip/Rnd ", "    "}, {kEndFlip, "End Flip/Rnd ", "    "},
    {kFilterQ, "Filter Q ", "    "},        {kLpHp, "LP <> HP ", "    "},
    {kBpLevel, "BP-Level ", "    "},        {kDryWet, "Dry-Wet ", "    "},
    {kFilterVol, "Filter Vol ", "%"},       {kClip, "Clip ", "    "},
    {kDynaQ, "Dyna-Q ", "    "},            {kTrigSync, "Trig Sync ", "    "},
    {kThreshold, "Threshold ", "%"},        {kSelectivity, "Selectivity ", "    "},
    {kLfoAmount, "LFO Amount ", "    "},    {kLfoDelay, "LFO Delay ", "    "},
    {kLfoFreq, "LFO Freq ", "Hz"},          {kLfoRange, "LFO Range ", "    "},
    {kLfoFreqSource, "LFO Freq Source ", "    "}, {kLfoSync, "LFO Sync ", "    "},
    {kLfoSyncFlip, "LFO Sync Flip ", "    "}, {kEnvSpeed, "Env Speed", "    "},
    {kEnvMod, "EnvMod ", "    "},           {kMidiTrig, "Midi Trig ", "    "},
    {kMidiTrack, "Midi Track ", "    "},    {kMidiVeloc, "Midi Veloc ", "    "},
};
// A parameter added without a row here stops the build. Only the count is checked, so a row
// entered twice in place of another would still compile.
static_assert(std::size(kNames) == kNumParams);

TEST(ParamsCatalogue, NamesAndLabels) {
  for (const NameCase& c : kNames) {
    // Stops the test at the first missing name, before the text comparisons use it.
    ASSERT_NE(parameterName(c.index), nullptr) << c.index;
    EXPECT_STREQ(parameterName(c.index), c.name) << c.index;
    EXPECT_STREQ(parameterLabel(c.index), c.label) << c.index;
  }
}

// The longest name is "LFO Freq Source " with 16 characters, trailing blank included, and the
// terminator makes 17. A longer name fails here and calls for a look at the host's buffer.
TEST(ParamsCatalogue, LongestNameFitsHostBuffer) {
  std::size_t longest = 0;
  for (int32_t i = 0; i < kNumParams; ++i) longest = std::max(longest, std::strlen(parameterName(i)));
  EXPECT_EQ(longest + 1, 17u);
}

// The two lookups fall back differently: an unknown index has no name at all, but still gets the
// blank label.
TEST(ParamsCatalogue, IndicesOutsideTheCatalogue) {
  for (int32_t index : {-1, int32_t{kNumParams}, 33, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(parameterName(index), nullptr) << index;
    EXPECT_STREQ(parameterLabel(index), "    ") << index;
  }
}

// An unknown index leaves the host's buffer alone and reads back as 0.
TEST_F(ParamsTest, DisplayOutsideTheCatalogueWritesNothing) {
  for (int32_t index : {-1, int32_t{kNumParams}, 47}) {
    EXPECT_EQ(display(index), std::nullopt) << index;
    EXPECT_EQ(parameterValue(engine, index), 0.0f) << index;
  }
}

struct DisplayCase {
  int32_t index;
  float value;
  // Keeps "nothing written" apart from an empty text, which is a different result.
  std::optional<std::string> text;  // nullopt: nothing is written
};

class ParamsDisplay : public ParamsTest, public ::testing::WithParamInterface<DisplayCase> {};

// The value goes through the same path a host change takes, and the text is then read from the
// engine's state, so a row covers both storing and formatting.
TEST_P(ParamsDisplay, ShowsTheStoredValue) {
  const DisplayCase& c = GetParam();
  set(c.index, c.value);
  EXPECT_EQ(display(c.index), c.text) << "index " << c.index << " value " << c.value;
}

const std::optional<std::string> kNothing = std::nullopt;

// Two rules meet here. Start=End needs more than 0.5, so 0.5 and NaN both read as separated. The
// other switches are on for anything unequal to zero: 0.01, -7 and even NaN count as on, while
// -0.0 equals zero and is off.
INSTANTIATE_TEST_SUITE_P(
    OnOff, ParamsDisplay,
    ::testing::Values(DisplayCase{kStartIsEnd, 0.7f, "Start=End"},
                      DisplayCase{kStartIsEnd, 0.5f, "Separated"},
                      DisplayCase{kStartIsEnd, kNaN, "Separated"},
                      DisplayCase{kClip, 0.0f, "Off"}, DisplayCase{kClip, 0.01f, "On"},
                      DisplayCase{kClip, -0.0f, "Off"}, DisplayCase{kClip, kNaN, "On"},
                      DisplayCase{kLfoRange, 0.0f, "Normal"},
                      DisplayCase{kLfoRange, 0.01f, "8x longer"},
                      DisplayCase{kLfoSyncFlip, 0.01f, "On"},
                      DisplayCase{kLfoSyncFlip, 0.0f, "Off"},
                      DisplayCase{kMidiTrig, 0.01f, "On"}, DisplayCase{kMidiTrig, 0.0f, "Off"},
                      DisplayCase{kMidiTrack, 0.01f, "On"},
                      DisplayCase{kMidiTrack, 0.0f, "Off"},
                      DisplayCase{kMidiVeloc, 0.01f, "Filter Freq"},
                      DisplayCase{kMidiVeloc, -7.0f, "Filter Freq"},
                      DisplayCase{kMidiVeloc, 0.0f, "Off"}));

INSTANTIATE_TEST_SUITE_P(
    Steps, ParamsDisplay,
    ::testing::Values(
        DisplayCase{kStartFlip, 1.0f, "None"}, DisplayCase{kStartFlip, 0.99f, "Flip"},
        DisplayCase{kStartFlip, 0.5f, "Flip"}, DisplayCase{kStartFlip, 0.49f, "Sample&Hold"},
        DisplayCase{kStartFlip, 0.0f, "Sample&Hold"},
        DisplayCase{kStartFlip, -0.3f, "Sample&Hold"},  // trunc(-0.6) is 0
        DisplayCase{kStartFlip, 1.5f, kNothing}, DisplayCase{kStartFlip, -0.5f, kNothing},
        DisplayCase{kStartFlip, kNaN, kNothing}, DisplayCase{kEndFlip, 1.0f, "None"},
        DisplayCase{kEndFlip, 0.5f, "Flip"}, DisplayCase{kEndFlip, 0.0f, "Sample&Hold"},
        DisplayCase{kEndFlip, -7.0f, kNothing}, DisplayCase{kDynaQ, 0.0f, "Off"},
        DisplayCase{kDynaQ, 0.25f, "During Hold"}, DisplayCase{kDynaQ, 0.5f, "During Decay"},
        DisplayCase{kDynaQ, 0.99f, "Follow Frequency"},
        DisplayCase{kDynaQ, 1.0f, "Follow Frequency Inverse"},
        DisplayCase{kDynaQ, 1.25f, kNothing}, DisplayCase{kDynaQ, 1e30f, kNothing},
        DisplayCase{kDynaQ, kInf, kNothing}, DisplayCase{kTrigSync, 0.0f, "Audio"},
        DisplayCase{kTrigSync, 0.2f, "Half Note"}, DisplayCase{kTrigSync, 0.4f, "Quarter Note"},
        DisplayCase{kTrigSync, 0.6f, "Eighth Note"},
        DisplayCase{kTrigSync, 0.99f, "Sixteenth Note"},
        DisplayCase{kTrigSync, 1.0f, "From LFO"}, DisplayCase{kTrigSync, 1.2f, kNothing},
        DisplayCase{kLfoFreqSource, 0.0f, "Manual"},
        DisplayCase{kLfoFreqSource, 0.2f, "Whole Note"},
        DisplayCase{kLfoFreqSource, 0.4f, "Half Note"},
        DisplayCase{kLfoFreqSource, 0.6f, "Quarter Note"},
        DisplayCase{kLfoFreqSource, 0.8f, "Eighth Note"},
        DisplayCase{kLfoFreqSource, 1.0f, "Sixteenth Note"},
        DisplayCase{kLfoFreqSource, -7.0f, kNothing}, DisplayCase{kLfoSync, 0.0f, "None"},
        DisplayCase{kLfoSync, 0.5f, "Trigger"}, DisplayCase{kLfoSync, 1.0f, "Host, Bar"},
        DisplayCase{kLfoSync, 1.5f, kNothing}, DisplayCase{kLfoSync, kNaN, kNothing}));

// Numbers show two decimals with blanks around them, and the blanks are part of the expected text.
// The two percent parameters are multiplied by 100, so 0.48 reads 48.00. EnvMod shows 2 * value -
// 1, which is half the depth the engine uses.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParamsDisplay,
    ::testing::Values(DisplayCase{kStartFreq, 0.1f, "  0.10  "},
                      DisplayCase{kEndFreq, 0.9f, "  0.90  "},
                      DisplayCase{kAttack, 1.0f, "  1.00  "},  // the value, not the 0.25 s
                      DisplayCase{kHold, 0.08f, "  0.08  "},
                      DisplayCase{kDecay, 0.83f, "  0.83  "},
                      DisplayCase{kFilterQ, -7.0f, "  -7.00  "},
                      DisplayCase{kFilterVol, 0.48f, "  48.00  "},
                      DisplayCase{kThreshold, 0.12f, "  12.00   "},
                      DisplayCase{kSelectivity, 0.3f, "  0.30  "},
                      DisplayCase{kLfoAmount, 0.0f, "  0.00  "},
                      DisplayCase{kLfoDelay, 0.5f, "  0.50  "},
                      DisplayCase{kEnvSpeed, 0.5f, "  0.50  "},
                      DisplayCase{kEnvMod, 0.5f, "  0.00  "},
                      DisplayCase{kEnvMod, 0.0f, "  -1.00  "},
                      DisplayCase{kEnvMod, 1.0f, "  1.00  "},
                      DisplayCase{kStartFreq, kInf, "  inf  "},
                      DisplayCase{kLpHp, 0.5f, "  0.50  "}, DisplayCase{kBpLevel, 0.25f, "  0.25  "},
                      DisplayCase{kDryWet, 1.0f, "  1.00  "}));

TEST_F(ParamsTest, HugeNumberIsCutAtTheCapacityAndTerminated) {
  set(kStartFreq, 1e30f);
  const auto text = display(kStartFreq);
  ASSERT_TRUE(text.has_value());
  // The full number has 31 digits before the point, so the text fills the buffer and its last byte
  // goes to the terminator.
  EXPECT_EQ(text->size(), kHostTextBytes - 1);
  EXPECT_EQ(text->substr(0, 6), "  1000");
}

TEST_F(ParamsTest, LongestTextsFitTheirOwnSizeWhole) {
  set(kDynaQ, 1.0f);
  // The text has 24 characters and needs 25 bytes. One byte less costs the last letter, a single
  // byte holds only the terminator, and with no bytes nothing may be written.
  EXPECT_EQ(display(kDynaQ, 25), "Follow Frequency Inverse");
  EXPECT_EQ(display(kDynaQ, 24), "Follow Frequency Invers");
  EXPECT_EQ(display(kDynaQ, 1), "");
  EXPECT_EQ(display(kDynaQ, 0), std::nullopt);
}

struct LfoTextCase {
  float lfoFreq;
  float lfoRange;
  const char* text;
};

class ParamsLfoText : public ParamsTest, public ::testing::WithParamInterface<LfoTextCase> {};

// The text shows the rate the LFO runs at, so it follows the range switch too.
TEST_P(ParamsLfoText, ManualRateAt44100) {
  const LfoTextCase& c = GetParam();
  // The rate comes first because the increment uses the scale in force when the frequency is set.
  engine.setSampleRate(44100.0f);
  set(kLfoRange, c.lfoRange);
  set(kLfoFreq, c.lfoFreq);
  EXPECT_EQ(display(kLfoFreq), c.text);
}

// The shown rate is increment * rate / (2 * pi). At the top that is 1.01 * 88.2 / 6.2832 = 14.18,
// and the long range divides it by 8 to give 1.77. Unlike the other numbers, this text has no
// trailing blanks.
INSTANTIATE_TEST_SUITE_P(Rates, ParamsLfoText,
                         ::testing::Values(LfoTextCase{0.0f, 0.0f, "  0.14"},
                                           LfoTextCase{0.5f, 0.0f, "  1.90"},
                                           LfoTextCase{1.0f, 0.0f, "  14.18"},
                                           LfoTextCase{0.0f, 1.0f, "  0.02"},
                                           LfoTextCase{0.5f, 1.0f, "  0.24"},
                                           LfoTextCase{1.0f, 1.0f, "  1.77"}));

TEST_F(ParamsTest, LfoTextFollowsTheIncrementNotTheControl) {
  // Cleared by hand so that the text has a known rate to show; choosing a note source leaves the
  // increment as it is.
  settings.lfoIncrement = 0.0f;
  set(kLfoFreqSource, 0.6f);  // tempo-synced: the increment waits for the host tempo
  EXPECT_EQ(display(kLfoFreq), "  0.00");
  // An increment is an angle in radians per sample, so a full turn spread over 44100 samples is
  // one cycle per second.
  settings.lfoIncrement = 2.0f * 3.14159265f / 44100.0f;  // what a fetch might leave
  EXPECT_EQ(display(kLfoFreq), "  1.00");
}

// The reset of the source is not reported to the listener, so the stored value and the text are
// where it shows.
TEST_F(ParamsTest, SettingLfoFreqShowsManualSource) {
  set(kLfoFreqSource, 0.6f);
  set(kLfoFreq, 0.3f);
  EXPECT_EQ(parameterValue(engine, kLfoFreqSource), 0.0f);
  EXPECT_EQ(display(kLfoFreqSource), "Manual");
}

// The engine keeps this switch as a flag, so 0.7 reads back as 1.0 and the value sent is lost.
TEST_F(ParamsTest, StartIsEndReportsTheBooleanNotTheValue) {
  set(kStartIsEnd, 0.7f);
  EXPECT_EQ(parameterValue(engine, kStartIsEnd), 1.0f);
  set(kStartIsEnd, 0.5f);
  EXPECT_EQ(parameterValue(engine, kStartIsEnd), 0.0f);
}

TEST(ParamsCatalogueValues, EveryOtherParameterReportsTheValueSet) {
  // Starts after index 0, the switch that reads back as a flag and has its own test above.
  for (int32_t index = 1; index < kNumParams; ++index) {
    for (float value : {0.37f, -7.0f, 1e30f}) {
      // A new engine for each case keeps linked parameters moved by one value from affecting the
      // next. The host is declared first, so it outlives the engine built on it.
      SilentEngineHost host;
      SorvoEngine engine(host);
      RecordingListener listener;
      applyParameter(engine, index, value, listener);
      // Attack moves hold and decay, but never its own value.
      EXPECT_EQ(parameterValue(engine, index), value) << "index " << index;
    }
  }
}

TEST_F(ParamsTest, NaNIsReportedUnchanged) {
  set(kFilterQ, kNaN);
  // An equality check would fail even for a correct result, because NaN is unequal to itself.
  EXPECT_TRUE(std::isnan(parameterValue(engine, kFilterQ)));
}

}  // namespace
