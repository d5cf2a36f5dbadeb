// The transport record as each format's loader tells it to a plug-in: VST 2.4
// sets a valid flag for each field the record has, LV2's time:Position leaves
// out what it cannot count without a time signature.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "hosts/lv2/lv2_effect.h"
#include "hosts/vst2/vst_time_info.h"

namespace {

// A record and what each loader must make of it. An empty optional means that the LV2 position
// must leave that field out, not set it to zero.
struct TranslationCase {
  const char* name;
  TransportRecord record;
  VstInt32 vstFlags;
  std::optional<int64_t> bar;
  std::optional<double> barBeat;
  std::optional<float> beatsPerBar;
  std::optional<int32_t> beatUnit;
  std::optional<float> beatsPerMinute;
  float speed;
};

// gtest finds this by the argument's type, so it must stay in the same namespace; failures then
// show the case's name instead of raw bytes.
void PrintTo(const TranslationCase& c, std::ostream* out) { *out << c.name; }

// The sample position is the same in each record, and the VST 2.4 test expects this 1234.
TransportRecord record(bool playing, std::optional<double> tempo, std::optional<double> quarters,
                       std::optional<double> barStart, std::optional<TimeSignature> signature) {
  TransportRecord transport;
  transport.samplePosition = 1234.0;
  transport.playing = playing;
  transport.tempo = tempo;
  transport.quarterPosition = quarters;
  transport.barStart = barStart;
  transport.timeSignature = signature;
  return transport;
}

constexpr VstInt32 kAllFlags =
    kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;

// In Full6_8 the bar starts at quarter 6, and at 3 quarters a bar that is bar 2, counted from
// zero. The position is 1.5 quarters further, three eighths, and 120 quarters a minute are 240
// eighths. With a zero denominator the VST flags are all set, since only presence counts there,
// while LV2 omits bars and beats and passes the tempo on unscaled.
const TranslationCase kCases[] = {
    // 6/8: a bar is three quarter notes, a beat an eighth.
    {"Full6_8", record(true, 120.0, 7.5, 6.0, TimeSignature{6, 8}), kAllFlags, 2, 3.0, 6.0f, 8,
     240.0f, 1.0f},
    {"StoppedTempoOnly", record(false, 90.0, {}, {}, {}), kVstTempoValid, {}, {}, {}, {}, 90.0f,
     0.0f},
    {"PositionWithoutSignature", record(true, {}, 5.0, 4.0, {}),
     kVstTransportPlaying | kVstPpqPosValid | kVstBarsValid, {}, {}, {}, {}, {}, 1.0f},
    {"NoBarStart", record(true, 120.0, 5.0, {}, TimeSignature{4, 4}),
     kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid, {}, {}, 4.0f, 4,
     120.0f, 1.0f},
    {"ZeroDenominator", record(true, 120.0, 5.0, 4.0, TimeSignature{4, 0}), kAllFlags, {}, {}, {},
     {}, 120.0f, 1.0f},
    {"Nothing", record(false, {}, {}, {}, {}), 0, {}, {}, {}, {}, {}, 0.0f},
};

class TransportTranslation : public ::testing::TestWithParam<TranslationCase> {};

// Flags are compared as a whole, so one too many fails like one too few. A field the record lacks
// must be 0.
TEST_P(TransportTranslation, Vst2SetsAFlagForEachFieldItCopies) {
  const TranslationCase& c = GetParam();
  const VstTimeInfo info = vstTimeInfoOf(c.record, 48000.0);
  EXPECT_EQ(info.flags, c.vstFlags);
  EXPECT_EQ(info.samplePos, 1234.0);
  EXPECT_EQ(info.sampleRate, 48000.0);
  EXPECT_EQ(info.tempo, c.record.tempo.value_or(0.0));
  EXPECT_EQ(info.ppqPos, c.record.quarterPosition.value_or(0.0));
  EXPECT_EQ(info.barStartPos, c.record.barStart.value_or(0.0));
  EXPECT_EQ(info.timeSigNumerator, c.record.timeSignature ? c.record.timeSignature->numerator : 0);
  EXPECT_EQ(info.timeSigDenominator, c.record.timeSignature ? c.record.timeSignature->denominator : 0);
}

// Comparing optionals checks both presence and value.
TEST_P(TransportTranslation, Lv2CountsBeatsOfTheSignaturesUnit) {
  const TranslationCase& c = GetParam();
  const Lv2TimePosition position = timePositionOf(c.record);
  EXPECT_EQ(position.bar, c.bar);
  EXPECT_EQ(position.barBeat, c.barBeat);
  EXPECT_EQ(position.beatsPerBar, c.beatsPerBar);
  EXPECT_EQ(position.beatUnit, c.beatUnit);
  EXPECT_EQ(position.beatsPerMinute, c.beatsPerMinute);
  EXPECT_EQ(position.speed, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Records, TransportTranslation, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
