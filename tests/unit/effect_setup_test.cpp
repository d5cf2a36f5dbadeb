// Set-up of the effect object that a host cannot observe directly: the
// rate-dependent values that resume hands the engine, and the start-up program
// of the constructor.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/vst2/sorvo_filter.h"
#include "tests/unit/engine_probe.h"

namespace {

// Builds the effect object on a stub host and reads the engine settings behind it. The stub
// answers the version query with 2400 and everything else with 0, so a test's own setSampleRate
// calls are the only rates supplied. A new rate is followed by resume before the settings are
// read; the last test calls neither and sees what the constructor left.
VstIntPtr silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(Resume, SetsTheRateDependentValues) {
  const struct {
    float rate;
    int32_t traceInterval;
    // The expected lengths equal rate / 100 and rate / 80 with the fraction dropped: 22050 gives
    // 220.5 and 275.625, hence 220 and 275.
    int32_t holdOffLength;
  } cases[] = {{44100.0f, 441, 551}, {48000.0f, 480, 600}, {22050.0f, 220, 275}, {96000.0f, 960, 1200}};
  for (const auto& c : cases) {
    SorvoFilter effect(silentHost, nullptr);
    effect.setSampleRate(c.rate);
    effect.resume();
    const EngineSettings& s = effect.engineState().settings();
    EXPECT_EQ(s.currentSampleRate, c.rate);
    EXPECT_EQ(s.traceInterval, c.traceInterval) << c.rate;
    EXPECT_EQ(s.holdOffLength, c.holdOffLength) << c.rate;
    EXPECT_EQ(s.detectorDecayRate, 1.0f / static_cast<float>(c.holdOffLength));
    EXPECT_EQ(s.slewStep, 88.2f / c.rate);
    EXPECT_EQ(s.lfoRateScale, 88.2f / c.rate);
    EXPECT_EQ(s.piOverSampleRate, 3.1415927f / c.rate);
    EXPECT_FALSE(EngineProbe::clock(effect.engineState()).tempoSyncValid);
  }
}

TEST(Resume, KeepsTheLastValidRateForUnusableRates) {
  SorvoFilter effect(silentHost, nullptr);
  for (float bad : {0.0f, -48000.0f, NAN, INFINITY}) {
    effect.setSampleRate(bad);
    effect.resume();
    EXPECT_EQ(effect.engineState().settings().currentSampleRate, 44100.0f) << bad;
  }
  effect.setSampleRate(48000.0f);
  effect.resume();
  // After a good 48000 the fallback is that rate, not the 44100 that the loop above expects.
  effect.setSampleRate(NAN);
  effect.resume();
  EXPECT_EQ(effect.engineState().settings().currentSampleRate, 48000.0f);
  EXPECT_EQ(effect.engineState().settings().traceInterval, 480);
}

TEST(Construction, ParametersSeeTheConstructionRate) {
  SorvoFilter effect(silentHost, nullptr);
  const EngineSettings& s = effect.engineState().settings();
  // Program 8 at 44100 Hz: hold 0.08 s and decay 0.83 s.
  EXPECT_EQ(s.holdEnd, 3528);
  EXPECT_EQ(s.decayEnd, 36603);
  // Without resume the scale is still 0.001; resume at 44100 Hz would make it 88.2 / 44100, about
  // 0.002.
  EXPECT_EQ(s.lfoRateScale, 0.001f);
  EXPECT_EQ(effect.getProgram(), 8);
}

}  // namespace
