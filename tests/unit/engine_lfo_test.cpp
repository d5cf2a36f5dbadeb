// The LFO: crossings as triggers, restarts with and without sync flip, the
// restart blend, sample-and-hold silencing and bar restarts from host time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/unit/engine_rig.h"

namespace {

constexpr float kTrigFromLfoValue = 1.0f;
constexpr float kLfoSyncTriggerValue = 0.5f;
constexpr float kLfoSyncBarValue = 1.0f;

TEST(Lfo, FirstSampleCrossingTriggersFromLfo) {
  EngineRig rig;
  rig.set(kTrigSync, kTrigFromLfoValue);
  rig.step();
  EXPECT_EQ(rig.envelope().sweepCount, 0);
  rig.step();
  EXPECT_EQ(rig.envelope().sweepCount, 1);
}

struct SyncedRun {
  std::vector<int> triggers;
  float lowestSin = 0.0f;
  float highestSin = 0.0f;
  float largestOutputStep = 0.0f;
  float largestMod = 0.0f;
};

// From LFO triggers with the LFO restarting on each of them.
SyncedRun runTriggerSynced(float syncFlip, int samples) {
  EngineRig rig;
  rig.set(kTrigSync, kTrigFromLfoValue);
  rig.set(kLfoSync, kLfoSyncTriggerValue);
  rig.set(kLfoFreq, 0.5f);
  rig.set(kLfoSyncFlip, syncFlip);
  const Lfo& lfo = rig.lfo();
  SyncedRun run;
  float previousOut = 0.0f;
  for (int i = 0; i < samples; ++i) {
    rig.step();
    if (rig.envelope().sweepCount == 0) run.triggers.push_back(i);
    if (i > 0) {
      run.lowestSin = std::min(run.lowestSin, lfo.lfoSin);
      run.highestSin = std::max(run.highestSin, lfo.lfoSin);
      run.largestOutputStep = std::max(run.largestOutputStep, std::fabs(lfo.lfoOut - previousOut));
    }
    run.largestMod = std::max(run.largestMod, std::fabs(lfo.lfoMod));
    previousOut = lfo.lfoOut;
  }
  return run;
}

TEST(Lfo, TriggerSyncWithoutFlipRepeatsTheFirstHalfCycle) {
  const float increment = (0.125f + 0.01f) * (88.2f / 44100.0f);
  const double halfPeriod = std::numbers::pi / increment;
  for (float syncFlip : {0.0f, 1.0f}) {
    const SyncedRun run = runTriggerSynced(syncFlip, 70000);
    ASSERT_GE(run.triggers.size(), 6u) << syncFlip;
    // The first sample crosses; after that one trigger per half period.
    EXPECT_EQ(run.triggers.front(), 0);
    for (std::size_t k = 2; k < run.triggers.size(); ++k) {
      const int interval = run.triggers[k] - run.triggers[k - 1];
      EXPECT_NEAR(interval, run.triggers[1] - run.triggers[0], 1) << syncFlip << " " << k;
      EXPECT_NEAR(interval, halfPeriod, 0.01 * halfPeriod) << syncFlip << " " << k;
    }
    // Restarts at zero crossings never make the output jump: at most the step
    // just past the crossing and the first step after the restart.
    EXPECT_LT(run.largestOutputStep, 2.01f * increment) << syncFlip;
    // LFO Amount 0: crossings trigger, but nothing reaches the position.
    EXPECT_EQ(run.largestMod, 0.0f) << syncFlip;
    if (syncFlip == 0.0f) {
      // A rectified sine: one polarity only.
      EXPECT_GT(std::max(run.highestSin, -run.lowestSin), 0.99f);
      EXPECT_LT(std::min(run.highestSin, -run.lowestSin), 2.0f * increment);
    } else {
      // A continuous sine.
      EXPECT_GT(run.highestSin, 0.99f);
      EXPECT_LT(run.lowestSin, -0.99f);
    }
  }
}

TEST(Lfo, RestartBlendsOnlyFromLargeOutputs) {
  const struct {
    float out, blend, syncFlip;
    float blendAfter, signAfter;
  } cases[] = {
      {0.05f, 1.0f, 0.0f, 1.0f, 1.0f},
      {0.1f, 0.3f, 0.0f, 0.3f, 1.0f},
      {0.5f, 1.0f, 0.0f, 0.0f, 1.0f},
      {-0.5f, 0.3f, 1.0f, 0.0f, -1.0f},
  };
  for (const auto& c : cases) {
    Lfo lfo;
    lfo.lfoOut = c.out;
    lfo.lfoBlend = c.blend;
    lfo.lfoSin = 0.7f;
    lfo.lfoCos = 0.2f;
    lfo.lfoFade = 0.6f;
    lfo.lfoSyncFlipWasOn = true;
    lfo.restart(lfo, c.syncFlip);
    EXPECT_EQ(lfo.lfoBlend, c.blendAfter) << c.out;
    EXPECT_EQ(lfo.lfoOutFrom, c.out);
    EXPECT_EQ(lfo.lfoSin, 0.0f);
    EXPECT_EQ(lfo.lfoCos, 1.0f);
    EXPECT_EQ(lfo.lfoPrevSin, 0.0f);
    EXPECT_EQ(lfo.lfoFade, 0.0f);
    EXPECT_EQ(lfo.lfoRestartSign.load(), c.signAfter);
    EXPECT_FALSE(lfo.lfoSyncFlipWasOn.load());
  }
}

TEST(Lfo, SampleAndHoldSilencesTheLfoForGood) {
  EngineRig rig;
  rig.set(kLfoAmount, 0.8f);
  rig.set(kLfoFreq, 1.0f);
  rig.set(kAttack, 0.5f);  // smooths the fade
  const Lfo& lfo = rig.lfo();
  float largest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    rig.step();
    largest = std::max(largest, std::fabs(lfo.lfoMod));
  }
  ASSERT_GT(largest, 0.3f);
  rig.set(kEndFlip, 0.0f);
  for (int i = 0; i < 2000; ++i) rig.step();
  EXPECT_EQ(lfo.lfoMod, 0.0f);
  for (int i = 0; i < 20000; ++i) {
    rig.step();
    ASSERT_EQ(lfo.lfoMod, 0.0f) << i;
  }
}

TEST(Lfo, EveryTriggerRestartsTheFadeIn) {
  EngineRig rig;
  rig.set(kMidiTrig, 1.0f);
  rig.set(kLfoDelay, 0.1f);
  const float fadeStep = rig.settings().lfoFadeStep;
  for (int i = 0; i < 10000; ++i) rig.step();
  ASSERT_EQ(rig.lfo().lfoFade, 1.0f);
  rig.engine.handleMidi(0x90, 60, 100);
  rig.step();
  EXPECT_EQ(rig.lfo().lfoFade, fadeStep);
}

TEST(Lfo, BarSyncRestartsOnlyWithHostTime) {
  const int barSample = 88200;  // 120 BPM in 4/4 from ppq 0
  for (bool withTime : {true, false}) {
    EngineRig rig;
    rig.set(kLfoSync, kLfoSyncBarValue);
    rig.set(kTrigSync, kTrigFromLfoValue);
    rig.set(kLfoFreq, 0.7f);
    if (withTime) rig.host.answer = hostTime(0.0, 120.0);
    Lfo freeRunning = rig.lfo();
    const float increment = rig.settings().lfoIncrement;
    for (int i = 0; i <= barSample; ++i) {
      rig.processFrame(0.0f, 0.0f);
      freeRunning.advance(increment);
    }
    const Lfo& lfo = rig.lfo();
    if (withTime) {
      // Restarted after this sample's advance.
      EXPECT_EQ(lfo.lfoSin, 0.0f);
      EXPECT_EQ(std::fabs(lfo.lfoCos), 1.0f);
      // The restart counts as a crossing: a From LFO trigger at the next sample.
      rig.processFrame(0.0f, 0.0f);
      EXPECT_EQ(rig.envelope().sweepCount, 0);
    } else {
      EXPECT_EQ(lfo.lfoSin, freeRunning.lfoSin);
      EXPECT_EQ(lfo.lfoCos, freeRunning.lfoCos);
    }
  }
}

}  // namespace
