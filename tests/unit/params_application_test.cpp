// How one parameter change becomes engine settings, and which linked
// parameters it moves and reports.
#include <cmath>
#include <limits>

#include "params/parameter_ids.h"
#include "tests/unit/params_fixture.h"

namespace {

// NaN compares false with everything, so it shows which way each range check falls when no
// comparison holds.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- Frequency group -------------------------------------------------------

TEST_F(ParamsTest, StartFreqAloneWhileSeparated) {
  set(kStartFreq, 0.3f);
  // Start and end are linked only while Start Is End is on; here the end keeps the 0.9 it began
  // with and nothing is reported.
  EXPECT_EQ(settings.startFreq, 0.3f);
  EXPECT_EQ(settings.endFreq, 0.9f);
  EXPECT_TRUE(listener.changes.empty());
}

// Switching on copies the end to the start and moves the running sweep there too. The listener
// hears of the start alone, since that is the parameter the link moved.
TEST_F(ParamsTest, StartIsEndJumpsToTheEndAndReportsTheStart) {
  set(kEndFreq, 0.8f);
  set(kStartIsEnd, 1.0f);
  EXPECT_TRUE(settings.startIsEnd);
  EXPECT_EQ(settings.startFreq, 0.8f);
  EXPECT_EQ(envelope().sweepPos, 0.8f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kStartFreq, 0.8f}}));
}

// Exactly 0.5 still counts as off, so the start keeps 0.1 and the sweep position keeps 0.5.
TEST_F(ParamsTest, StartIsEndAtHalfIsOffAndChangesNothing) {
  set(kEndFreq, 0.8f);
  set(kStartIsEnd, 0.5f);
  EXPECT_FALSE(settings.startIsEnd);
  EXPECT_EQ(settings.startFreq, 0.1f);
  EXPECT_EQ(envelope().sweepPos, 0.5f);
  EXPECT_TRUE(listener.changes.empty());
}

TEST_F(ParamsTest, FrequenciesMoveTogetherWhileStartIsEnd) {
  set(kStartIsEnd, 1.0f);
  // Switching on has already reported a start change; dropping it lets the next comparison see
  // just what the start change causes.
  listener.changes.clear();

  set(kStartFreq, 0.3f);
  EXPECT_EQ(settings.endFreq, 0.3f);
  EXPECT_EQ(envelope().sweepEnd, 0.9f) << "a start change does not retarget the sweep";
  EXPECT_EQ(listener.changes, (LinkedChanges{{kEndFreq, 0.3f}}));

  listener.changes.clear();
  set(kEndFreq, 0.6f);
  EXPECT_EQ(settings.startFreq, 0.6f);
  // Unlike a start change, an end change also moves the target of the running sweep, from 0.9 to
  // 0.6.
  EXPECT_EQ(envelope().sweepEnd, 0.6f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kStartFreq, 0.6f}}));
}

// The sweep target follows the end frequency with Start Is End off as well, while the start stays
// where it was.
TEST_F(ParamsTest, EndFreqAlwaysRetargetsTheRunningSweep) {
  set(kEndFreq, 0.4f);
  EXPECT_EQ(envelope().sweepEnd, 0.4f);
  EXPECT_EQ(settings.startFreq, 0.1f);
}

// ---- Span group ------------------------------------------------------------

struct SpanCase {
  // Each row gives the five inputs and the range expected from them. The range runs from the
  // lowest to the highest frequency that start, end, flip and LFO can reach, cut to 0..1.
  const char* what;
  float startFlip;
  float endFlip;
  float start;
  float end;
  // The LFO reaches half this amount to either side: 0.2 around 0.4 and 0.6 gives 0.3 to 0.7, a
  // span of 0.4.
  float lfoAmount;
  float sweepLow;
  // Width of the cut range. With start 0.2, end 0.9 and LFO amount 0.4 the range would be 0.0 to
  // 1.1; the cut at 1 leaves a span of 1.0.
  float span;  // 0: flat
};

class ParamsSpan : public ParamsTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(ParamsSpan, CoversTheReachableFrequencies) {
  const SpanCase& c = GetParam();
  set(kStartFlip, c.startFlip);
  set(kEndFlip, c.endFlip);
  set(kStartFreq, c.start);
  set(kEndFreq, c.end);
  set(kLfoAmount, c.lfoAmount);
  EXPECT_NEAR(settings.sweepLow, c.sweepLow, 1e-6f);
  // A zero span has no reciprocal, so the flat flag is set and the scale takes a fixed 999
  // instead. The table writes a literal 0.0f, which makes the exact comparison sound.
  if (c.span == 0.0f) {
    EXPECT_EQ(settings.sweepFlat, 1.0f);
    EXPECT_EQ(settings.sweepScale, 999.0f);
  } else {
    EXPECT_EQ(settings.sweepFlat, 0.0f);
    // The tolerance is wider than for the low edge because the reciprocal of a small span
    // magnifies its rounding error.
    EXPECT_NEAR(settings.sweepScale, 1.0f / c.span, 1e-4f);
  }
}

// Flip values: 1.0 None, 0.5 Flip, 0.0 Sample&Hold, 1.5 outside the switch.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParamsSpan,
    ::testing::Values(
        SpanCase{"lfo widens beyond the table", 1.0f, 1.0f, 0.2f, 0.9f, 0.4f, 0.0f, 1.0f},
        SpanCase{"plain", 1.0f, 1.0f, 0.2f, 0.9f, 0.0f, 0.2f, 0.7f},
        SpanCase{"flat", 1.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.0f},
        SpanCase{"start flips to 1 - start", 0.5f, 1.0f, 0.2f, 0.5f, 0.0f, 0.2f, 0.6f},
        SpanCase{"start flips above", 0.5f, 1.0f, 0.7f, 0.5f, 0.0f, 0.3f, 0.4f},
        SpanCase{"end flips", 1.0f, 0.5f, 0.5f, 0.9f, 0.0f, 0.1f, 0.8f},
        SpanCase{"neither random widens both", 1.0f, 1.0f, 0.4f, 0.6f, 0.2f, 0.3f, 0.4f},
        SpanCase{"both random widen both", 0.0f, 0.0f, 0.4f, 0.6f, 0.2f, 0.3f, 0.4f},
        SpanCase{"only start random", 0.0f, 1.0f, 0.4f, 0.6f, 0.2f, 0.3f, 0.3f},
        SpanCase{"only end random", 1.0f, 0.0f, 0.4f, 0.6f, 0.2f, 0.4f, 0.3f},
        SpanCase{"flip and random", 0.5f, 0.0f, 0.2f, 0.6f, 0.2f, 0.2f, 0.6f},
        SpanCase{"start step outside counts as none", 1.5f, 0.0f, 0.4f, 0.6f, 0.2f, 0.4f, 0.3f},
        SpanCase{"high cut at 1", 1.0f, 1.0f, 0.5f, 1.2f, 0.0f, 0.5f, 0.5f}));

// ---- Envelope group --------------------------------------------------------

TEST_F(ParamsTest, AttackPushesDecayThenHold) {
  set(kHold, 0.1f);
  set(kDecay, 0.2f);
  // The set-up calls may push linked times themselves, so their reports are dropped before the
  // change under test.
  listener.changes.clear();

  set(kAttack, 1.0f);
  // Attack 1.0 stands for a quarter of a second, while hold and decay are in seconds. Both are
  // shorter than 0.25 and are pushed up to it, keeping attack <= hold <= decay; the decay is
  // reported first.
  EXPECT_EQ(settings.attackTime, 0.25f);
  EXPECT_EQ(settings.decay, 0.25f);
  EXPECT_EQ(settings.hold, 0.25f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kDecay, 0.25f}, {kHold, 0.25f}}));
  EXPECT_NEAR(settings.attackCurve, 0.001f, 1e-7f);
  // 0.25 s at 44100 Hz is 11025 samples. All three phases end at the same sample, so the decay has
  // no length and its step is 1.
  EXPECT_EQ(settings.attackEnd, 11025);
  EXPECT_EQ(settings.holdEnd, 11025);
  EXPECT_EQ(settings.decayEnd, 11025);
  EXPECT_EQ(settings.decayStep, 1.0f);

  listener.changes.clear();
  set(kHold, 0.05f);
  // A hold below the attack pulls the attack down instead. The parameter goes back through the
  // factor of four, 0.05 * 4 = 0.2, and that value, not the time, is reported.
  EXPECT_EQ(settings.attackTime, 0.05f);
  EXPECT_EQ(settings.attack, 0.2f);
  EXPECT_EQ(settings.decay, 0.25f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kAttack, 0.2f}}));
}

// Attack 0.8 is 0.2 s, which passes the hold of 0.1 but not the decay of 0.5, so just the hold
// moves and is reported.
TEST_F(ParamsTest, AttackPushesOnlyWhatItPasses) {
  set(kHold, 0.1f);
  set(kDecay, 0.5f);
  listener.changes.clear();
  set(kAttack, 0.8f);
  EXPECT_EQ(settings.hold, 0.2f);
  EXPECT_EQ(settings.decay, 0.5f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kHold, 0.2f}}));
}

TEST_F(ParamsTest, AttackDerivedSettings) {
  set(kAttack, 0.4f);
  EXPECT_EQ(settings.attackTime, 0.1f);
  EXPECT_FLOAT_EQ(settings.attackLength, 4410.0f);
  EXPECT_EQ(settings.attackEnd, 4410);
  // The step divides by the length plus one, so it stays finite when the attack has no length.
  EXPECT_FLOAT_EQ(settings.attackStep, 1.0f / 4411.0f);
  // The curve is 1 - 0.999 * attack: 0.6004 for an attack of 0.4, and 0.001 rather than zero for a
  // full attack.
  EXPECT_FLOAT_EQ(settings.attackCurve, 1.0f - 0.3996f);
  EXPECT_TRUE(listener.changes.empty());
}

TEST_F(ParamsTest, HoldAndDecayCountsAt44100) {
  set(kDecay, 0.83f);
  set(kHold, 0.08f);
  EXPECT_EQ(settings.holdEnd, 3528);
  EXPECT_EQ(settings.decayEnd, 36603);
  // The decay step is one over the samples between hold end and decay end, plus one: 36603 - 3528
  // + 1 = 33076.
  EXPECT_FLOAT_EQ(settings.decayStep, 1.0f / 33076.0f);
}

// A hold longer than the decay takes the decay with it. Both then end at 0.7 * 44100 = 30870,
// leaving a decay of one whole step.
TEST_F(ParamsTest, HoldPushesDecay) {
  set(kHold, 0.7f);
  EXPECT_EQ(settings.decay, 0.7f);
  EXPECT_EQ(settings.decayEnd, 30870);
  EXPECT_EQ(settings.holdEnd, 30870);
  EXPECT_EQ(settings.decayStep, 1.0f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kDecay, 0.7f}}));
}

// A shorter decay pulls down both times before it. The attack is reported first, as 0.1 * 4 = 0.4,
// then the hold, whereas an attack change reports the decay first.
TEST_F(ParamsTest, DecayPullsAttackThenHold) {
  set(kAttack, 0.8f);
  set(kHold, 0.3f);
  set(kDecay, 0.5f);
  listener.changes.clear();

  set(kDecay, 0.1f);
  EXPECT_EQ(settings.attackTime, 0.1f);
  EXPECT_EQ(settings.attack, 0.4f);
  EXPECT_EQ(settings.hold, 0.1f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kAttack, 0.4f}, {kHold, 0.1f}}));
  EXPECT_EQ(settings.attackEnd, 4410);
  EXPECT_EQ(settings.holdEnd, 4410);
  EXPECT_EQ(settings.decayEnd, 4410);
  EXPECT_EQ(settings.decayStep, 1.0f);
}

// Lengths keep the rate in force when their own time was set; a hold counted
// at a higher rate can then outlast the decay, and the decay moves in one step.
TEST_F(ParamsTest, DecayStepIsWholeWhenTheDecayEndsBeforeTheHold) {
  set(kDecay, 0.6f);
  // The rate changes between the two calls, so the decay keeps 0.6 * 44100 = 26460 while the hold
  // is counted as 0.5 * 96000 = 48000. Their difference is negative, and the step must still be 1.
  engine.setSampleRate(96000.0f);
  set(kHold, 0.5f);
  EXPECT_EQ(settings.decayEnd, 26460);
  EXPECT_EQ(settings.holdEnd, 48000);
  EXPECT_EQ(settings.decayStep, 1.0f);
}

// Times are not clamped as parameters, but their sample counts must stay valid 32-bit integers.
// The three steps build on each other: NaN, a huge attack, then a negative decay.
TEST_F(ParamsTest, EnvelopeTimesOutsideTheRangeStayDefined) {
  set(kAttack, kNaN);
  EXPECT_TRUE(listener.changes.empty()) << "NaN passes no other time";
  EXPECT_EQ(settings.attackEnd, 0);

  set(kAttack, 1e30f);
  EXPECT_EQ(listener.changes, (LinkedChanges{{kDecay, 2.5e29f}, {kHold, 2.5e29f}}));
  // 2.5e29 s is far beyond the range of int32_t, so the count saturates at the maximum rather than
  // overflowing in the conversion.
  EXPECT_EQ(settings.attackEnd, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(settings.decayEnd, std::numeric_limits<int32_t>::max());

  listener.changes.clear();
  set(kDecay, -7.0f);
  // The decay of -7 pulls the attack to -7 * 4 = -28 and the hold to -7. Negative counts are kept:
  // -7 * 44100 = -308700.
  EXPECT_EQ(listener.changes, (LinkedChanges{{kAttack, -28.0f}, {kHold, -7.0f}}));
  EXPECT_EQ(settings.decayEnd, -308700);
  EXPECT_EQ(settings.decayStep, 1.0f);
}

// ---- Plain derivations -----------------------------------------------------

struct WindowCase {
  float filterQ;
  float low;
  float span;
};

// Up to a filter Q of 0.5 the window starts at 0 and is 2Q wide. Above that it starts at 2Q - 1
// and reaches up to 1, so 0.75 gives 0.5 to 1.0. Values below zero follow the lower rule without a
// clamp.
TEST_F(ParamsTest, DynaQWindowFollowsFilterQ) {
  const WindowCase cases[] = {
      {0.25f, 0.0f, 0.5f}, {0.5f, 0.0f, 1.0f}, {0.75f, 0.5f, 0.5f},
      {1.0f, 1.0f, 0.0f},  {0.0f, 0.0f, 0.0f}, {-7.0f, 0.0f, -14.0f},
  };
  for (const WindowCase& c : cases) {
    set(kFilterQ, c.filterQ);
    EXPECT_EQ(settings.filterQ, c.filterQ);
    EXPECT_EQ(settings.dynaQLow, c.low) << c.filterQ;
    EXPECT_EQ(settings.dynaQSpan, c.span) << c.filterQ;
  }
}

// The depth is half the amount. The fade step is one over the delay in samples plus one, so a
// delay of zero completes the fade in a single step.
TEST_F(ParamsTest, LfoDepthAndFadeStep) {
  set(kLfoAmount, 0.6f);
  EXPECT_EQ(settings.lfoDepth, 0.3f);
  set(kLfoDelay, 0.0f);
  EXPECT_EQ(settings.lfoFadeStep, 1.0f);
  set(kLfoDelay, 1.0f);
  EXPECT_FLOAT_EQ(settings.lfoFadeStep, 1.0f / 44101.0f);
}

struct CurveCase {
  float envSpeed;
  float coeff;
};

TEST_F(ParamsTest, EnvSpeedCurve) {
  // Straight lines join the corner values: 0.125 lies midway between 0.01 and 0.001, giving
  // 0.0055. The rows just below 0.25 and 1.0 check that the pieces meet. Outside 0..1 the end
  // values hold, and NaN takes the one for 0.
  const CurveCase cases[] = {
      {0.0f, 0.01f},       {0.125f, 0.0055f},   {0.2499999f, 0.001f}, {0.25f, 0.001f},
      {0.5f, 0.0003f},     {0.75f, 0.0001f},    {0.9f, 0.000046f},    {0.9999999f, 0.00001f},
      {1.0f, 0.00001f},    {-7.0f, 0.01f},      {1e30f, 0.00001f},    {kInf, 0.00001f},
      {-kInf, 0.01f},      {kNaN, 0.01f},
  };
  for (const CurveCase& c : cases) {
    set(kEnvSpeed, c.envSpeed);
    // The tolerance is relative, because the coefficients run from 0.01 down to 0.00001 and a
    // fixed one would be too loose for the small ones.
    EXPECT_NEAR(settings.envFollowCoeff, c.coeff, c.coeff * 1e-4f) << c.envSpeed;
  }
}

// The middle setting means no modulation. The depth is (value - 0.5) * 4, so the ends give -2 and
// +2.
TEST_F(ParamsTest, EnvModDepth) {
  set(kEnvMod, 0.5f);
  EXPECT_EQ(settings.envModDepth, 0.0f);
  set(kEnvMod, 0.0f);
  EXPECT_EQ(settings.envModDepth, -2.0f);
  set(kEnvMod, 1.0f);
  EXPECT_EQ(settings.envModDepth, 2.0f);
}

// ---- Trigger sync and re-sync ----------------------------------------------

struct TrigCase {
  float value;
  uint8_t step;
  // Length of the trigger grid in quarter notes. The audio and LFO rows expect 1.0 although they
  // take no trigger from the host.
  double beats;
  bool fromAudio;
  bool fromHost;
  bool fromLfo;
};

TEST_F(ParamsTest, TrigSyncSelectsSourceAndGrid) {
  const TrigCase cases[] = {
      {0.0f, kTrigAudio, 1.0, true, false, false},
      {0.2f, kTrigHalfNote, 2.0, false, true, false},
      {0.4f, kTrigQuarterNote, 1.0, false, true, false},
      {0.6f, kTrigEighthNote, 0.5, false, true, false},
      {0.8f, kTrigSixteenthNote, 0.25, false, true, false},
      {1.0f, kTrigFromLfo, 1.0, false, false, true},
  };
  for (const TrigCase& c : cases) {
    // Set to true before every change, so that finding it false afterwards proves that this change
    // asked for new host time.
    clock().tempoSyncValid = true;
    set(kTrigSync, c.value);
    EXPECT_EQ(settings.trigSyncMode, c.step) << c.value;
    EXPECT_EQ(settings.trigSyncBeats, c.beats) << c.value;
    EXPECT_EQ(settings.trigFromAudio, c.fromAudio) << c.value;
    EXPECT_EQ(settings.trigFromHost, c.fromHost) << c.value;
    EXPECT_EQ(settings.trigFromLfo, c.fromLfo) << c.value;
    EXPECT_FALSE(clock().tempoSyncValid) << c.value;
  }
  EXPECT_FALSE(settings.sampleHoldFromLfo) << "the LFO fires the trigger";
}

// A value with no step turns all three trigger sources off but leaves the grid as it was. The
// eighth note set first makes that visible, since its 0.5 differs from the 1.0 of the audio
// setting.
TEST_F(ParamsTest, TrigSyncOutsideTheSwitchSelectsNoSource) {
  set(kTrigSync, 0.6f);
  for (float value : {1.5f, kNaN, -7.0f, 1e30f}) {
    set(kTrigSync, value);
    EXPECT_GT(settings.trigSyncMode, kTrigFromLfo) << value;
    EXPECT_EQ(settings.trigSyncBeats, 0.5) << value;
    EXPECT_FALSE(settings.trigFromAudio || settings.trigFromHost || settings.trigFromLfo) << value;
  }
}

// fromLfo is expected to be false when the trigger restarts the LFO, when the LFO fires the
// trigger, when both run on the same note length, or when the trigger step lies outside its
// switch.
struct SampleHoldCase {
  const char* what;
  float lfoFreqSource;
  float lfoSync;
  float trigSync;
  bool fromLfo;
};

class ParamsSampleHold : public ParamsTest,
                         public ::testing::WithParamInterface<SampleHoldCase> {};

TEST_P(ParamsSampleHold, Source) {
  const SampleHoldCase& c = GetParam();
  set(kLfoFreqSource, c.lfoFreqSource);
  set(kLfoSync, c.lfoSync);
  set(kTrigSync, c.trigSync);
  EXPECT_EQ(settings.sampleHoldFromLfo, c.fromLfo);
}

// Trig Sync steps: 0 audio, 0.4 quarter, 0.6 eighth, 1.0 from LFO. LFO source
// steps: 0 manual, 0.4 half, 0.6 quarter. LFO Sync: 0 none, 0.5 trigger.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamsSampleHold,
    ::testing::Values(
        SampleHoldCase{"audio triggers", 0.6f, 0.0f, 0.0f, true},
        SampleHoldCase{"trigger restarts the lfo", 0.0f, 0.5f, 0.0f, false},
        SampleHoldCase{"lfo fires the trigger", 0.0f, 0.0f, 1.0f, false},
        SampleHoldCase{"quarter triggers, half-note lfo", 0.4f, 0.0f, 0.4f, true},
        SampleHoldCase{"quarter triggers, quarter-note lfo", 0.6f, 0.0f, 0.4f, false},
        SampleHoldCase{"eighth triggers, quarter-note lfo", 0.6f, 0.0f, 0.6f, true},
        SampleHoldCase{"grid triggers, manual lfo", 0.0f, 0.0f, 0.4f, true},
        SampleHoldCase{"trigger step outside the switch", 0.0f, 0.0f, kNaN, false},
        SampleHoldCase{"source step outside the switch", kNaN, 0.0f, 0.4f, true},
        SampleHoldCase{"lfo sync step outside the switch", 0.0f, kNaN, 0.0f, true}));

// With audio triggers, sample and hold follows the LFO unless the trigger restarts it. LFO Sync
// changes that choice at once but leaves the host time valid, unlike Trig Sync.
TEST_F(ParamsTest, LfoSyncRecomputesTheSourceWithoutARefetch) {
  set(kTrigSync, 0.0f);
  clock().tempoSyncValid = true;
  set(kLfoSync, 0.5f);
  EXPECT_EQ(settings.lfoSyncMode, kLfoSyncTrigger);
  EXPECT_FALSE(settings.sampleHoldFromLfo);
  EXPECT_TRUE(clock().tempoSyncValid);
  set(kLfoSync, 1.0f);
  EXPECT_EQ(settings.lfoSyncMode, kLfoSyncHostBar);
  EXPECT_TRUE(settings.sampleHoldFromLfo);
}

// ---- LFO rate --------------------------------------------------------------

TEST_F(ParamsTest, ManualRateUsesTheScaleInForceWhenSet) {
  set(kLfoFreq, 1.0f);  // before any sample-rate set-up
  // The frequency maps to 1.01 at full setting. Until a sample rate is set the scale is 0.001 per
  // sample; at 44100 Hz it becomes 88.2 / 44100 = 0.002.
  EXPECT_FLOAT_EQ(settings.lfoIncrement, 1.01f * 0.001f);
  engine.setSampleRate(44100.0f);
  // A caller that changes the sample rate has to set the frequency again to get the rate for the
  // new scale.
  EXPECT_FLOAT_EQ(settings.lfoIncrement, 1.01f * 0.001f) << "set-up recomputes nothing";
  set(kLfoFreq, 1.0f);
  EXPECT_FLOAT_EQ(settings.lfoIncrement, static_cast<float>(1.01 * 88.2 / 44100.0));
}

TEST_F(ParamsTest, RangeSlowsTheManualRateEightfold) {
  engine.setSampleRate(44100.0f);
  set(kLfoFreq, 0.5f);
  const float normal = settings.lfoIncrement;
  set(kLfoRange, 1.0f);
  EXPECT_EQ(settings.lfoRangeFactor, 0.125);
  EXPECT_FLOAT_EQ(settings.lfoIncrement, normal / 8.0f);
  // Zero cycles per beat marks the manual rate, in which the host tempo plays no part.
  EXPECT_EQ(settings.lfoCyclesPerBeat, 0.0);
  set(kLfoRange, 0.0f);
  EXPECT_EQ(settings.lfoRangeFactor, 1.0);
  EXPECT_EQ(settings.lfoIncrement, normal);
}

struct SourceCase {
  float value;
  uint8_t step;
  // LFO cycles in one quarter note. Each step doubles the one before, from 0.25 up to 4.0.
  double cyclesPerBeat;
};

TEST_F(ParamsTest, NoteSourcesSetCyclesPerBeatAndLeaveTheIncrement) {
  const SourceCase cases[] = {
      {0.2f, 1, 0.25}, {0.4f, 2, 0.5}, {0.6f, 3, 1.0}, {0.8f, 4, 2.0}, {1.0f, 5, 4.0},
  };
  // An arbitrary marker value: if a note source wrote the increment itself, the comparison in the
  // loop would fail. The synced rate has to wait for the next time fetch.
  settings.lfoIncrement = 0.0123f;
  for (const SourceCase& c : cases) {
    clock().tempoSyncValid = true;
    set(kLfoFreqSource, c.value);
    EXPECT_EQ(settings.lfoFreqSourceMode, c.step) << c.value;
    EXPECT_EQ(settings.lfoCyclesPerBeat, c.cyclesPerBeat) << c.value;
    EXPECT_EQ(settings.lfoIncrement, 0.0123f) << c.value;
    EXPECT_FALSE(clock().tempoSyncValid) << c.value;
  }
}

TEST_F(ParamsTest, QuarterNoteSourceWithRangeThenLfoFreqReturnsToManual) {
  engine.setSampleRate(44100.0f);
  set(kLfoRange, 1.0f);
  set(kLfoFreqSource, 0.6f);
  // The range factor applies to synced rates too: one cycle per beat times 1/8 is 0.125.
  EXPECT_EQ(settings.lfoCyclesPerBeat, 0.125);

  clock().tempoSyncValid = true;
  set(kLfoFreq, 0.5f);
  // Touching the frequency takes the LFO off the note source. The listener is not told, so an
  // editor display relying on it would still show the old source.
  EXPECT_EQ(settings.lfoFreqSource, 0.0f);
  EXPECT_EQ(settings.lfoFreqSourceMode, kLfoManual);
  EXPECT_EQ(settings.lfoCyclesPerBeat, 0.0);
  // A setting of 0.5 maps to 0.135, matching its cube plus 0.01, and the range factor of 1/8 set
  // earlier still applies.
  EXPECT_FLOAT_EQ(settings.lfoIncrement, static_cast<float>(0.135 * 88.2 / 44100.0 * 0.125));
  EXPECT_TRUE(listener.changes.empty()) << "the source reset is not reported";
  EXPECT_TRUE(clock().tempoSyncValid) << "no re-fetch for the manual rate";
}

TEST_F(ParamsTest, ManualSourceRecomputesFromTheStoredFrequency) {
  engine.setSampleRate(44100.0f);
  set(kLfoFreq, 1.0f);
  set(kLfoFreqSource, 0.8f);
  settings.lfoIncrement = 0.5f;  // a tempo-synced rate from a fetch
  set(kLfoFreqSource, 0.0f);
  EXPECT_EQ(settings.lfoCyclesPerBeat, 0.0);
  // Going back to manual must overwrite the synced increment with one computed from the frequency
  // set earlier, here 1.01 * 0.002.
  EXPECT_FLOAT_EQ(settings.lfoIncrement, static_cast<float>(1.01 * 88.2 / 44100.0));
}

// An unknown source step keeps both the increment and the cycles per beat of the quarter note, yet
// still invalidates the host time.
TEST_F(ParamsTest, SourceOutsideTheSwitchKeepsTheRate) {
  set(kLfoFreqSource, 0.6f);
  settings.lfoIncrement = 0.0123f;
  for (float value : {1.5f, -7.0f, kNaN}) {
    clock().tempoSyncValid = true;
    set(kLfoFreqSource, value);
    EXPECT_GT(settings.lfoFreqSourceMode, kLfoSixteenthNote) << value;
    EXPECT_EQ(settings.lfoCyclesPerBeat, 1.0) << value;
    EXPECT_EQ(settings.lfoIncrement, 0.0123f) << value;
    EXPECT_FALSE(clock().tempoSyncValid) << value;
  }
}

// ---- Sync flip -------------------------------------------------------------

TEST_F(ParamsTest, SyncFlipSequence) {
  Lfo& lfo = EngineProbe::lfo(engine);
  set(kLfoSyncFlip, 1.0f);
  EXPECT_EQ(lfo.lfoRestartSign, -1.0f);
  EXPECT_TRUE(lfo.lfoSyncFlipWasOn);
  set(kLfoSyncFlip, 0.0f);  // off again before any restart
  EXPECT_EQ(lfo.lfoRestartSign, -1.0f);
  EXPECT_FALSE(lfo.lfoSyncFlipWasOn);
  set(kLfoSyncFlip, 0.0f);
  EXPECT_EQ(lfo.lfoRestartSign, 1.0f);
  set(kLfoSyncFlip, 0.5f);
  set(kLfoSyncFlip, 0.5f);
  EXPECT_EQ(lfo.lfoRestartSign, 1.0f) << "every non-zero setting reverses";
  lfo.lfoSyncFlipWasOn = false;  // as an LFO restart leaves it
  set(kLfoSyncFlip, 0.0f);
  EXPECT_EQ(lfo.lfoRestartSign, -1.0f);
  EXPECT_TRUE(listener.changes.empty());
}

// ---- MIDI switches ---------------------------------------------------------

class ParamsMidi : public ParamsTest {
 protected:
  void SetUp() override {
    set(kMidiTrig, 1.0f);
    set(kMidiTrack, 1.0f);
    set(kMidiVeloc, 1.0f);
    // Written after the switches are on, so that no switch change can disturb them. The total
    // agrees with its parts: 0.125 + 0.02 + 0.25 = 0.395.
    midi.midiTriggerPending = true;
    midi.midiNoteOffset = 0.125f;
    midi.midiBendOffset = 0.02f;
    midi.midiVelocOffset = 0.25f;
    midi.midiFreqOffset = 0.395f;
  }
  // Bound while the test object is built. The base class, and with it the engine, already exists
  // by then, so the reference is valid in SetUp.
  MidiInput& midi = EngineProbe::midi(engine);
};

// Even 0.01 turns a MIDI switch on, unlike Start Is End, which is still off at 0.5.
TEST_F(ParamsMidi, SwitchesOnAtAnyNonZeroValue) {
  EXPECT_TRUE(midi.midiTrigOn && midi.midiTrackOn && midi.midiVelocOn);
  set(kMidiTrig, 0.01f);
  EXPECT_TRUE(midi.midiTrigOn);
  EXPECT_TRUE(midi.midiTriggerPending) << "switching on keeps a pending note";
}

// A trigger left pending would otherwise fire after the switch is off. The frequency shift belongs
// to the other two switches and stays.
TEST_F(ParamsMidi, TrigOffDropsAPendingTrigger) {
  set(kMidiTrig, 0.0f);
  EXPECT_FALSE(midi.midiTrigOn);
  EXPECT_FALSE(midi.midiTriggerPending);
  EXPECT_EQ(midi.midiFreqOffset, 0.395f);
}

// The total drops to zero although the velocity part keeps its 0.25, so after this call the total
// is no longer the sum of its parts.
TEST_F(ParamsMidi, TrackOffZeroesTheWholeShift) {
  set(kMidiTrack, 0.0f);
  EXPECT_FALSE(midi.midiTrackOn);
  EXPECT_EQ(midi.midiFreqOffset, 0.0f);
  EXPECT_EQ(midi.midiNoteOffset, 0.0f);
  EXPECT_EQ(midi.midiBendOffset, 0.0f);
  EXPECT_EQ(midi.midiVelocOffset, 0.25f) << "returns with the next note";
}

TEST_F(ParamsMidi, VelocOffKeepsNoteAndBend) {
  set(kMidiVeloc, 0.0f);
  EXPECT_FALSE(midi.midiVelocOn);
  EXPECT_EQ(midi.midiVelocOffset, 0.0f);
  // The total is formed again from the parts that remain, 0.125 + 0.02, rather than set to zero as
  // when tracking goes off.
  EXPECT_EQ(midi.midiFreqOffset, 0.125f + 0.02f);
}

// ---- Every parameter, every awkward value ----------------------------------

TEST_F(ParamsTest, IndicesOutsideTheParametersChangeNothing) {
  // Covers both sides of the valid range, including the first index past the end, where an
  // off-by-one check would let a write through.
  for (int32_t index : {-1, int32_t{kNumParams}, 33, std::numeric_limits<int32_t>::max()}) {
    set(index, 0.77f);
  }
  for (int32_t index = 0; index < kNumParams; ++index) {
    SilentEngineHost freshHost;
    SorvoEngine fresh(freshHost);
    // Comparing with a newly built engine covers every parameter, so a stray write to any of them
    // is caught, not just one to a neighbour.
    EXPECT_EQ(parameterValue(engine, index), parameterValue(fresh, index)) << index;
  }
  EXPECT_TRUE(listener.changes.empty());
}

// None of these values has a step in any switch, and every text stays inside
// the host's buffer (the fixture checks).
TEST_F(ParamsTest, NonFiniteAndHugeValuesHaveNoStep) {
  // One engine takes all the values in turn without a reset, so each parameter is also set while
  // others still hold NaN, infinite or huge values.
  for (float value : {kNaN, kInf, -kInf, 1e30f, -1e30f, -7.0f}) {
    for (int32_t index = 0; index < kNumParams; ++index) {
      set(index, value);
      display(index);
    }
    // Checked after the whole pass, so a switch must also keep its missing step while the
    // parameters after it are set.
    EXPECT_EQ(settings.startFlipMode, kNoStep) << value;
    EXPECT_EQ(settings.endFlipMode, kNoStep) << value;
    EXPECT_EQ(settings.dynaQMode, kNoStep) << value;
    EXPECT_EQ(settings.trigSyncMode, kNoStep) << value;
    EXPECT_EQ(settings.lfoSyncMode, kNoStep) << value;
  }
}

}  // namespace
