// Trigger decision and sweep envelope, driven through the block loop one
// sample at a time with settings applied by the parameter model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/editor_messages.h"
#include "tests/unit/engine_rig.h"

namespace {

constexpr float kFlipNoneValue = 1.0f;
constexpr float kFlipValue = 0.5f;
constexpr float kSampleHoldValue = 0.0f;
// Lies above the 0 to 1 range of a parameter; the tests expect it to act like kFlipNoneValue.
constexpr float kOutsideSwitchValue = 1.5f;
constexpr float kLfoSyncTriggerValue = 0.5f;

// A rig whose sweeps are fired by MIDI notes, at the sample the test chooses.
struct NoteTriggeredRig : EngineRig {
  NoteTriggeredRig() { set(kMidiTrig, 1.0f); }
  // Sends a note-on (0x90, key 60, velocity 100) before the sample is processed, so the sweep
  // starts in that very sample.
  void noteThenStep(float mono = kSteadyInput) {
    engine.handleMidi(0x90, 60, 100);
    step(mono);
  }
  // Holds only directly after the triggering step, since the next step moves the count to 1.
  bool triggeredThisSample() { return envelope().sweepCount == 0; }
};

TEST(SweepEnvelope, WorkedExampleStageTimes) {
  NoteTriggeredRig rig;
  rig.set(kStartFreq, 0.1f);
  rig.set(kEndFreq, 0.9f);
  rig.set(kStartFlip, kFlipNoneValue);
  rig.set(kEndFlip, kFlipNoneValue);
  rig.set(kAttack, 0.1f);
  rig.set(kHold, 0.1f);
  rig.set(kDecay, 0.5f);
  const EngineSettings& s = rig.settings();
  ASSERT_EQ(s.attackLength.load(), 1102.5f);
  ASSERT_EQ(s.holdEnd.load(), 4410);
  ASSERT_EQ(s.decayEnd.load(), 22050);
  // The decay runs from 4410 to 22050, and 22050 - 4410 + 1 is 17641 steps.
  ASSERT_EQ(s.decayStep.load(), 1.0f / 17641.0f);

  const SweepEnvelope& env = rig.envelope();
  std::vector<float> position;
  std::vector<float> gate;
  rig.noteThenStep();
  ASSERT_TRUE(rig.triggeredThisSample());
  for (int count = 0; count <= 22060; ++count) {
    // The trigger sample has already been processed as count 0, so position[n] and gate[n] belong
    // to sweepCount n.
    if (count > 0) rig.step();
    ASSERT_EQ(env.sweepCount, count);
    position.push_back(env.sweepPos);
    gate.push_back(env.holdGate);
  }

  const float start = 0.1f;
  const float end = 0.9f;
  // The attack length of 1102.5 is not whole, so the start is first reached at count 1103.
  EXPECT_NE(position[1102], start);
  for (int count = 1103; count <= 4410; ++count) ASSERT_EQ(position[count], start) << count;
  // The hold end is inclusive: 4410 is the last held sample and 4411 the first of the decay.
  EXPECT_EQ(gate[4410], 1.0f);
  EXPECT_EQ(gate[4411], 0.0f);
  EXPECT_GT(position[4411], start);
  // Single-precision steps gather a little rounding, so the glide may touch the
  // end a few samples early; the snap at the decay end is exact.
  EXPECT_NEAR(position[13230], 0.5f, 1e-4f);
  // Ten samples before the end the glide still lacks about 11 / 17641 of its 0.8 range, roughly
  // 0.0005.
  EXPECT_GT(position[22040], end - 0.001f);
  EXPECT_EQ(position[22050], end);
  EXPECT_EQ(position[22060], end);
}

TEST(SweepEnvelope, ZeroHoldReachesStartInTriggerSampleAndDecaysNext) {
  NoteTriggeredRig rig;
  rig.set(kStartFreq, 0.3f);
  rig.set(kEndFreq, 0.8f);
  rig.set(kAttack, 0.0f);
  rig.set(kHold, 0.0f);
  rig.set(kDecay, 0.5f);
  const SweepEnvelope& env = rig.envelope();
  rig.noteThenStep();
  // With no attack the position jumps to the start at once, and with no hold the gate is open for
  // count 0 only.
  EXPECT_EQ(env.sweepPos.load(), 0.3f);
  EXPECT_EQ(env.holdGate, 1.0f);
  rig.step();
  EXPECT_EQ(env.holdGate, 0.0f);
  EXPECT_GT(env.sweepPos.load(), 0.3f);
}

TEST(SweepEnvelope, TriggerDuringDecayGlidesFromPresentPosition) {
  NoteTriggeredRig rig;
  rig.set(kStartFreq, 0.1f);
  rig.set(kEndFreq, 0.9f);
  rig.set(kAttack, 0.1f);
  rig.set(kHold, 0.1f);
  rig.set(kDecay, 0.5f);
  const SweepEnvelope& env = rig.envelope();
  rig.noteThenStep();
  // Count 10000 is 5590 steps into the decay, which puts the position near 0.1 + 0.8 * 5590 /
  // 17641, about 0.35.
  for (int i = 0; i < 10000; ++i) rig.step();
  const float midDecay = env.sweepPos;
  ASSERT_GT(midDecay, 0.3f);
  ASSERT_LT(midDecay, 0.9f);

  rig.noteThenStep();
  EXPECT_LT(env.sweepPos.load(), midDecay);
  // The first sample of the new attack may cover less than 1 percent of the way back; a jump to
  // the start would cover all of it.
  EXPECT_GT(env.sweepPos.load(), 0.1f + 0.99f * (midDecay - 0.1f));
  // These steps bring the count to 1103, where the attack has ended just as in a sweep from rest.
  for (int i = 0; i < 1103; ++i) rig.step();
  EXPECT_EQ(env.sweepPos.load(), 0.1f);
}

// Input levels held for 2000 samples each.
struct StepCase {
  const char* name;
  std::vector<float> levels;
  float selectivity, threshold;
  // Sample numbers at which a sweep must start; with 2000 samples per level, 4000 is the first
  // sample of the third level.
  std::vector<int> triggers;
};

TEST(TriggerDecision, StepInputs) {
  // By the measure metered below, (new - old) / new, a step from 0.1 to 0.5 is a rise of 0.8 and
  // one from 0.1 to 0.12 only about 0.17. In the pending case the step from 0.5 to 0.7 is about
  // 0.29, under the selectivity of 0.3, so the trigger at 4000 rests on the earlier rise, which
  // was waiting for the level.
  const StepCase cases[] = {
      {"enough rise and level", {0.1f, 0.5f, 0.5f}, 0.3f, 0.2f, {2000}},
      {"below threshold", {0.1f, 0.5f, 0.5f}, 0.3f, 0.6f, {}},
      {"pending until level is reached", {0.1f, 0.5f, 0.7f}, 0.3f, 0.6f, {4000}},
      {"rise below selectivity", {0.1f, 0.12f, 0.12f}, 0.3f, 0.0f, {}},
      {"re-armed once the level fell", {0.1f, 0.5f, 0.1f, 0.5f}, 0.3f, 0.2f, {2000, 6000}},
      {"silence", {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {}},
  };
  for (const StepCase& c : cases) {
    EngineRig rig;
    rig.set(kSelectivity, c.selectivity);
    rig.set(kThreshold, c.threshold);
    std::vector<int> triggers;
    for (int i = 0; i < 2000 * static_cast<int>(c.levels.size()); ++i) {
      rig.step(c.levels[i / 2000]);
      if (rig.envelope().sweepCount == 0) triggers.push_back(i);
    }
    EXPECT_EQ(triggers, c.triggers) << c.name;
  }
}

TEST(TransientDetector, MetersHearOfARiseWhenItStops) {
  EngineRig rig;
  rig.set(kSelectivity, 0.69f);
  for (int i = 0; i < 2200; ++i) {
    // A level, a slightly lower one that a window end takes over, one loud
    // sample and a quieter tail.
    const float x = i < 1000 ? 0.1f : i < 2000 ? 0.09f : i == 2000 ? 0.5f : 0.2f;
    rig.step(x);
  }
  const auto rises = rig.host.messagesOf(kMeterSelectivity);
  ASSERT_EQ(rises.size(), 2u);
  // The climb from silence to 0.1 is a full rise of 1, reported only when the input first drops,
  // at sample 1000.
  EXPECT_EQ(rises[0].sample, 1000);
  EXPECT_EQ(rises[0].value, 1.0f);
  EXPECT_EQ(rises[1].sample, 2001);
  // This is 0.82. The reference is 0.09, the level the window end took over; measured from the old
  // 0.1 it would be 0.8.
  EXPECT_EQ(rises[1].value, (0.5f - 0.09f) / 0.5f);
  const auto levels = rig.host.messagesOf(kMeterThreshold);
  // Further level messages may follow, so only the first three are pinned.
  ASSERT_GE(levels.size(), 3u);
  EXPECT_EQ(levels[0].sample, 1000);
  EXPECT_EQ(levels[0].value, 0.1f);
  // The window end, holdOffLength + 1 samples after the last new peak.
  EXPECT_EQ(levels[1].sample, 999 + 552);
  EXPECT_EQ(levels[1].value, 0.1f);
  // The detection restarted the follower from zero.
  EXPECT_EQ(levels[2].sample, 2001);
  EXPECT_EQ(levels[2].value, 0.0f);
  // The last sample is 2199, so the sweep began at 2000, on the loud sample itself and one sample
  // before its meter message.
  EXPECT_EQ(rig.envelope().sweepCount, 199);
}

// Peaks of the rectified 437 Hz sine come about 50 samples apart, well inside the 552-sample
// window, so the detector should not take each half-wave for a new rise. Only the onset counts.
TEST(TriggerDecision, SteadySineIsDetectedOnce) {
  for (float selectivity : {0.1f, 0.3f, 0.69f}) {
    EngineRig rig;
    rig.set(kSelectivity, selectivity);
    rig.set(kThreshold, 0.0f);
    int triggers = 0;
    for (int i = 0; i < 88200; ++i) {
      rig.step(0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 437.0 * i / 44100.0)));
      if (rig.envelope().sweepCount == 0) ++triggers;
    }
    EXPECT_EQ(triggers, 1) << selectivity;
  }
}

struct FlipCase {
  const char* name;
  float startFlip, endFlip;
  // Start and end of the first four sweeps.
  float sweeps[4][2];
};

// A flip swaps in the other end's value on the first sweep and on every second one after it: with
// start flip, the starts run 0.7, 0.2, 0.7, 0.2. Values outside the switch range leave both ends
// alone.
TEST(SweepEnvelope, FlipSequences) {
  const FlipCase cases[] = {
      {"none", kFlipNoneValue, kFlipNoneValue, {{0.2f, 0.7f}, {0.2f, 0.7f}, {0.2f, 0.7f}, {0.2f, 0.7f}}},
      {"start flip", kFlipValue, kFlipNoneValue, {{0.7f, 0.7f}, {0.2f, 0.7f}, {0.7f, 0.7f}, {0.2f, 0.7f}}},
      {"end flip", kFlipNoneValue, kFlipValue, {{0.2f, 0.2f}, {0.2f, 0.7f}, {0.2f, 0.2f}, {0.2f, 0.7f}}},
      {"both flips", kFlipValue, kFlipValue, {{0.7f, 0.2f}, {0.2f, 0.7f}, {0.7f, 0.2f}, {0.2f, 0.7f}}},
      {"steps outside the switch", kOutsideSwitchValue, -0.5f,
       {{0.2f, 0.7f}, {0.2f, 0.7f}, {0.2f, 0.7f}, {0.2f, 0.7f}}},
  };
  for (const FlipCase& c : cases) {
    NoteTriggeredRig rig;
    rig.set(kStartFreq, 0.2f);
    rig.set(kEndFreq, 0.7f);
    rig.set(kStartFlip, c.startFlip);
    rig.set(kEndFlip, c.endFlip);
    const SweepEnvelope& env = rig.envelope();
    for (int sweep = 0; sweep < 4; ++sweep) {
      rig.noteThenStep();
      EXPECT_EQ(env.sweepStart, c.sweeps[sweep][0]) << c.name << " sweep " << sweep;
      EXPECT_EQ(env.sweepEnd.load(), c.sweeps[sweep][1]) << c.name << " sweep " << sweep;
      for (int i = 0; i < 100; ++i) rig.step();
    }
  }
}

TEST(SampleAndHold, LfoValueSpreadsTheStartInsideTheRange) {
  NoteTriggeredRig rig;
  rig.set(kLfoFreq, 0.5f);
  rig.set(kLfoAmount, 0.4f);  // depth 0.2
  rig.set(kStartFreq, 0.1f);
  rig.set(kEndFreq, 0.9f);
  rig.set(kStartFlip, kSampleHoldValue);
  rig.set(kEndFlip, kFlipNoneValue);
  ASSERT_TRUE(rig.settings().sampleHoldFromLfo.load());
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int sweep = 0; sweep < 40; ++sweep) {
    // Read before the step, because the expected start is built from the value the LFO holds when
    // the note arrives.
    const float rnd = rig.lfo().lfoSin;
    rig.noteThenStep();
    // The whole spread 0.1 +- 0.2 is moved up by 0.1 to start at 0.
    const float start = rig.envelope().sweepStart;
    // The start is 0.1 + 0.1 + 0.2 * rnd, so rnd from -1 to 1 spans 0 to 0.4.
    EXPECT_NEAR(start, 0.2f + 0.2f * rnd, 1e-6f) << sweep;
    EXPECT_EQ(rig.envelope().sweepEnd.load(), 0.9f);
    lowest = std::min(lowest, start);
    highest = std::max(highest, start);
    for (int i = 0; i < 997; ++i) rig.step();
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 0.4f);
  // Getting below 0.05 takes a value under -0.75, and getting above 0.35 one over 0.75, so the
  // sweeps must sample nearly the whole LFO swing.
  EXPECT_LT(lowest, 0.05f);
  EXPECT_GT(highest, 0.35f);
}

TEST(SampleAndHold, InputValueWhenTheLfoRestartsOnTriggers) {
  const struct {
    float mono;
    float end;
  } cases[] = {
      // 0.1234567 * 500000 is 61728.3515625 in single precision: 2 * 0.3515625.
      {0.1234567f, 0.5f + 0.1f * 0.703125f},
      {-0.1234567f, 0.5f - 0.1f * 0.703125f},
      // Too large to carry fractional digits, even overflowing the product.
      {FLT_MAX, 0.5f},
  };
  for (const auto& c : cases) {
    NoteTriggeredRig rig;
    rig.set(kLfoSync, kLfoSyncTriggerValue);
    rig.set(kLfoAmount, 0.2f);  // depth 0.1
    rig.set(kEndFreq, 0.5f);
    rig.set(kEndFlip, kSampleHoldValue);
    // With the LFO restarting on triggers, the held value comes from the input sample instead,
    // which is why the note's step carries c.mono.
    ASSERT_FALSE(rig.settings().sampleHoldFromLfo.load());
    rig.noteThenStep(c.mono);
    // For 0.1234567 the end moves from 0.5 to about 0.5703, and the negative input mirrors it.
    // FLT_MAX yields a held value of 0, so the end stays put.
    EXPECT_NEAR(rig.envelope().sweepEnd.load(), c.end, 1e-6f) << c.mono;
  }
}

TEST(SweepEnvelope, DecayLimitWithZeroIncrementFollowsAttackRule) {
  const struct {
    float newEnd;
    float afterChange;
  } cases[] = {
      {0.3f, 0.3f},  // the end moved below: the position may not stay above it
      {0.8f, 0.5f},  // the end moved above: no move until the decay end snaps
  };
  for (const auto& c : cases) {
    NoteTriggeredRig rig;
    rig.set(kStartFreq, 0.5f);
    rig.set(kEndFreq, 0.5f);
    rig.set(kAttack, 0.0f);
    rig.set(kHold, 0.1f);
    rig.set(kDecay, 0.5f);
    const SweepEnvelope& env = rig.envelope();
    rig.noteThenStep();
    // Count 5000 is past the hold end at 4410, so the end changes during the decay. Start and end
    // were equal at the trigger, which leaves an increment of 0.
    for (int i = 0; i < 5000; ++i) rig.step();
    ASSERT_EQ(env.decayIncrement, 0.0f);
    ASSERT_EQ(env.sweepPos.load(), 0.5f);
    rig.set(kEndFreq, c.newEnd);
    rig.step();
    EXPECT_EQ(env.sweepPos.load(), c.afterChange) << c.newEnd;
    while (env.sweepCount < 22050) rig.step();
    // Count 22050 is the decay end, where the position takes the new end whatever the increment
    // was.
    EXPECT_EQ(env.sweepPos.load(), c.newEnd);
  }
}

TEST(SweepEnvelope, FinishedPositionFollowsEndFreqOnlyWithStartIsEndAndFixedEnd) {
  const struct {
    float startIsEnd;
    float endFlipAfter;
    bool followsEndFreq;
  } cases[] = {
      {1.0f, kFlipNoneValue, true},
      {1.0f, kOutsideSwitchValue, true},
      {0.0f, kFlipNoneValue, false},
      {1.0f, kFlipValue, false},
  };
  for (const auto& c : cases) {
    NoteTriggeredRig rig;
    rig.set(kLfoAmount, 0.6f);
    rig.set(kStartFreq, 0.5f);
    rig.set(kEndFreq, 0.5f);
    rig.set(kEndFlip, kSampleHoldValue);
    rig.set(kAttack, 0.0f);
    rig.set(kHold, 0.0f);
    rig.set(kDecay, 0.01f);
    rig.set(kStartIsEnd, c.startIsEnd);
    // Planted by hand to make the random end predictable: an LFO amount of 0.6 is a depth of 0.3,
    // and 0.5 + 0.3 * 0.5 is 0.65.
    rig.lfo().lfoSin = 0.5f;  // the sample-and-hold value
    rig.noteThenStep();
    const float randomEnd = rig.envelope().sweepEnd;
    ASSERT_NEAR(randomEnd, 0.65f, 1e-6f);
    // A decay of 0.01 ends at count 441, so the sweep is finished before the end switch changes.
    for (int i = 0; i < 500; ++i) rig.step();
    ASSERT_EQ(rig.envelope().sweepPos.load(), randomEnd);
    rig.set(kEndFlip, c.endFlipAfter);
    rig.step();
    // End Freq has stayed at 0.5 throughout, so following it means leaving 0.65 within one sample;
    // otherwise the finished position rests where it was.
    EXPECT_EQ(rig.envelope().sweepPos.load(), c.followsEndFreq ? 0.5f : randomEnd)
        << c.startIsEnd << " " << c.endFlipAfter;
  }
}

// Channels near the float limit overflow the mono sum; the modulation must come
// back to ordinary values once the input does.
TEST(ModulationStep, OverflowingMonoLeavesNoLastingDamage) {
  // The middle value is depth 0; the other two are the extremes of the parameter's range.
  for (float envMod : {0.0f, 0.5f, 1.0f}) {
    EngineRig rig;
    rig.set(kEnvMod, envMod);
    rig.set(kThreshold, 0.0f);
    for (int i = 0; i < 100; ++i) {
      // Both channels carry the same sign, so their sum overflows, to infinities that alternate in
      // sign from frame to frame.
      const float channel = i % 2 ? FLT_MAX : -FLT_MAX;
      rig.processFrame(channel, channel);
    }
    // One second of quiet input gives the detector time to let go of the overflowed values; the
    // peak must then be the new level, 0.01.
    for (int i = 0; i < 44100; ++i) rig.step(0.01f);
    EXPECT_TRUE(std::isfinite(rig.detector().envModLevel)) << envMod;
    EXPECT_TRUE(std::isfinite(rig.detector().follower)) << envMod;
    EXPECT_FLOAT_EQ(rig.detector().peak, 0.01f) << envMod;
    EXPECT_GE(rig.envelope().filterPos, 0.0f);
    EXPECT_LE(rig.envelope().filterPos, 1.0f);
  }
}

}  // namespace
