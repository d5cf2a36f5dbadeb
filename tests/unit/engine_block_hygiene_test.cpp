// What the block frame guarantees a host whatever reaches it: no subnormal
// output sample, and no LFO state that out-of-range settings leave NaN for
// good.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "params/parameter_ids.h"
#include "tests/unit/engine_rig.h"

namespace {

constexpr int kBlock = 512;

bool anySubnormal(const std::vector<float>& samples) {
  for (float x : samples)
    if (std::fpclassify(x) == FP_SUBNORMAL) return true;
  return false;
}

std::vector<float> burst(unsigned seed, float scale) {
  std::vector<float> samples(kBlock);
  for (float& x : samples) {
    seed = seed * 1664525u + 1013904223u;
    x = scale * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return samples;
}

TEST(BlockHygiene, SubnormalInputsGiveNoSubnormalOutput) {
  // Half dry: the dry path alone would hand the input through.
  for (float dryWet : {0.0f, 0.5f, 1.0f}) {
    EngineRig rig(44100.0f, 0);
    rig.set(kDryWet, dryWet);
    for (int b = 0; b < 20; ++b) {
      std::vector<float> left = burst(static_cast<unsigned>(b), FLT_MIN * 0.5f);
      std::vector<float> right = left;
      rig.processBlock(left, right);
      ASSERT_FALSE(anySubnormal(left) || anySubnormal(right)) << "dry/wet " << dryWet << ", block " << b;
    }
  }
}

TEST(BlockHygiene, TailDecayingWithinABlockGivesNoSubnormalOutput) {
  // A loud block, then silence in long blocks: the filter rings down through
  // the subnormal range before the block end clears its states.
  for (int row = 0; row < 8; ++row) {
    EngineRig rig(22050.0f, row);
    std::vector<float> left = burst(7u, 1.0f);
    std::vector<float> right = left;
    rig.processBlock(left, right);
    for (int b = 0; b < 40; ++b) {
      std::vector<float> silentLeft(4096, 0.0f);
      std::vector<float> silentRight(4096, 0.0f);
      rig.processBlock(silentLeft, silentRight);
      ASSERT_FALSE(anySubnormal(silentLeft) || anySubnormal(silentRight)) << "program " << row << ", block " << b;
    }
  }
}

// Out-of-range settings may drive the LFO's states to NaN; once the settings
// are back in range the LFO runs again.
struct LfoPoisonCase {
  int32_t index;
  float value;
};

void PrintTo(const LfoPoisonCase& c, std::ostream* os) {
  *os << "parameter " << c.index << " at " << c.value;
}

class LfoRecovery : public ::testing::TestWithParam<LfoPoisonCase> {};

TEST_P(LfoRecovery, LfoRunsAgainOnceTheSettingIsBack) {
  const LfoPoisonCase c = GetParam();
  constexpr int kDelayedLfo = 3;
  EngineRig rig(48000.0f, kDelayedLfo);
  std::vector<float> left = burst(3u, 0.5f);
  std::vector<float> right = left;
  rig.set(c.index, c.value);
  for (int b = 0; b < 20; ++b) rig.processBlock(left, right);
  rig.set(c.index, fProgramValues[kDelayedLfo][c.index]);
  for (int b = 0; b < 2; ++b) rig.processBlock(left, right);
  const Lfo& lfo = rig.lfo();
  for (float state : {lfo.lfoSin, lfo.lfoCos, lfo.lfoOut, lfo.lfoOutFrom, lfo.lfoFadeSmooth, lfo.lfoMod})
    EXPECT_TRUE(std::isfinite(state)) << "parameter " << c.index << " at " << c.value;
  EXPECT_LE(std::fabs(lfo.lfoSin), 2.0f);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    OutOfRange, LfoRecovery,
    ::testing::Values(LfoPoisonCase{kLfoFreq, 255.0f}, LfoPoisonCase{kLfoFreq, kInf},
                      LfoPoisonCase{kLfoFreq, kNaN}, LfoPoisonCase{kLfoFreq, -1e30f},
                      LfoPoisonCase{kAttack, 2.0f}, LfoPoisonCase{kAttack, kNaN},
                      LfoPoisonCase{kHold, -1.0f}, LfoPoisonCase{kDecay, -kInf}));

// An EnvMod far out of range drives the level far beyond anything that can
// move the filter; set back, it must not keep the filter pinned for minutes
// while such a level decays at the follower's speed.
TEST(BlockHygiene, EnvModLevelFallsBackSoonAfterAnOutOfRangeEnvMod) {
  for (float envMod : {1e30f, -1e30f, 1e6f}) {
    EngineRig rig(48000.0f, 3);
    std::vector<float> left = burst(11u, 0.8f);
    std::vector<float> right = left;
    rig.set(kEnvMod, envMod);
    for (int b = 0; b < 30; ++b) rig.processBlock(left, right);
    rig.set(kEnvMod, 0.5f);  // depth 0: the level falls toward 0
    for (int b = 0; b < 50; ++b) rig.processBlock(left, right);
    EXPECT_LT(std::fabs(rig.detector().envModLevel), 0.1f) << envMod;
  }
}

// An End Freq far out of range leaves a finished sweep resting far outside
// the filter range; once it is set back, the triggers that follow must bring
// the sweep home, not glide down from there by a factor of the attack length
// per trigger.
TEST(BlockHygiene, SweepPositionComesBackAfterAnOutOfRangeEndFreq) {
  constexpr int kAttackDecay = 2;
  constexpr float kRate = 22050.0f;
  EngineRig rig(kRate, kAttackDecay);
  // Opposite channels: a mono mix of 0, so nothing triggers meanwhile.
  std::vector<float> left(6615, 1.0f);
  std::vector<float> right(6615, -1.0f);
  rig.set(kEndFreq, 1e30f);
  rig.processBlock(left, right);
  for (int32_t i = 0; i < kNumParams; ++i) rig.set(i, fProgramValues[kAttackDecay][i]);
  // A decaying burst every quarter of a second: a trigger each time.
  const int period = static_cast<int>(kRate / 4);
  for (int b = 0; b < 4; ++b) {
    std::vector<float> l = burst(static_cast<unsigned>(b), 0.5f);
    l[0] = 1.0f;
    l.resize(static_cast<std::size_t>(period), 0.0f);
    std::vector<float> r = l;
    rig.processBlock(l, r);
  }
  EXPECT_LE(rig.envelope().sweepPos.load(), 1.0f);
  EXPECT_GE(rig.envelope().sweepPos.load(), 0.0f);
}

}  // namespace
