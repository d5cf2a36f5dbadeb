// The transport the tool shows a plug-in, as a VST 2.4 plug-in is told it:
// playing from bar 1 at the first sample, ppq position and bar start
// following the block position.
#include <gtest/gtest.h>

#include "hosts/vst2/vst_time_info.h"
#include "tools/host_transport.h"

namespace {

struct TransportCase {
  double tempo;
  int numerator;
  int denominator;
  int64_t samplePos;
  double ppqPos;
  double barStartPos;
};

class HostTransportPosition : public ::testing::TestWithParam<TransportCase> {};

TEST_P(HostTransportPosition, PpqAndBarStartFollowTheSamplePosition) {
  const TransportCase& c = GetParam();
  HostTransport transport(44100.0, {c.tempo, c.numerator, c.denominator});
  transport.moveTo(c.samplePos);
  const VstTimeInfo info = vstTimeInfoOf(transport.record(), 44100.0);
  EXPECT_DOUBLE_EQ(info.samplePos, static_cast<double>(c.samplePos));
  EXPECT_NEAR(info.ppqPos, c.ppqPos, 1e-9);
  EXPECT_DOUBLE_EQ(info.barStartPos, c.barStartPos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostTransportPosition,
    ::testing::Values(TransportCase{120.0, 4, 4, 0, 0.0, 0.0},
                      TransportCase{120.0, 4, 4, 11025, 0.5, 0.0},
                      TransportCase{120.0, 4, 4, 88199, 88199.0 / 22050.0, 0.0},
                      TransportCase{120.0, 4, 4, 88200, 4.0, 4.0},
                      TransportCase{90.0, 3, 4, 88200, 3.0, 3.0},
                      // 6/8: a bar is three quarter notes long.
                      TransportCase{120.0, 6, 8, 66150, 3.0, 3.0},
                      TransportCase{120.0, 6, 8, 66149, 66149.0 / 22050.0, 0.0},
                      // A bar line that falls between samples at 133 BPM.
                      TransportCase{133.0, 4, 4, 79579, 79579.0 * 133.0 / 2646000.0, 4.0}));

TEST(HostTransport, ClaimsAPlayingTransportWithTempoBarsAndSignature) {
  HostTransport transport(48000.0, {140.0, 7, 8});
  const VstTimeInfo info = vstTimeInfoOf(transport.record(), 48000.0);
  EXPECT_EQ(info.flags, kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                            kVstTimeSigValid);
  EXPECT_EQ(info.sampleRate, 48000.0);
  EXPECT_EQ(info.tempo, 140.0);
  EXPECT_EQ(info.timeSigNumerator, 7);
  EXPECT_EQ(info.timeSigDenominator, 8);
}

}  // namespace
