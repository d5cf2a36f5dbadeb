// Out-of-range automation that is undone leaves no lasting damage: once a
// program's values are set again, the effect sounds as a fresh instance on
// that program does. Each case drives one setting far out of range for 0.3 s.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/plugin_host.h"

namespace {

constexpr VstInt32 kEndFreq = 2, kAttack = 3, kTrigSync = 15, kLfoFreq = 20, kLfoSync = 23, kEnvMod = 26;

struct DamageCase {
  VstInt32 index;
  float value;
  VstInt32 program;
  float rate;
  // The right channel's level while the setting is out of range (the left one
  // is at 1): -1 makes a mono mix of 0, so that nothing triggers meanwhile.
  float right;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << "parameter " << c.index << " at " << c.value << ", program " << c.program << ", " << c.rate << " Hz";
}

// A decaying noise burst every quarter of a second, alike in both channels:
// a trigger each time.
void bursts(std::vector<float>& left, std::vector<float>& right, float rate, std::size_t start) {
  uint32_t seed = 99;
  const auto period = static_cast<std::size_t>(rate / 4.0f);
  for (std::size_t i = 0; i < left.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    const float age = static_cast<float>((start + i) % period) / rate;
    left[i] = noise * std::exp(-age / 0.01f);
    right[i] = 0.8f * left[i];
  }
}

double rms(const std::vector<float>& left, const std::vector<float>& right) {
  double sum = 0.0;
  for (std::size_t i = 0; i < left.size(); ++i) sum += left[i] * left[i] + right[i] * right[i];
  return std::sqrt(sum / static_cast<double>(2 * left.size()));
}

class LastingDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(LastingDamage, UndoneOutOfRangeSettingLeavesNone) {
  const DamageCase c = GetParam();
  PluginHost damaged;
  PluginHost fresh;
  std::vector<float> values;
  for (PluginHost* host : {&damaged, &fresh}) {
    host->dispatch(effSetProgram, 0, c.program);
    host->startProcessing(c.rate, 512);
  }
  for (VstInt32 i = 0; i < 30; ++i) values.push_back(fresh.getParameter(i));

  const auto hostileFrames = static_cast<std::size_t>(0.3f * c.rate);
  std::vector<float> left(hostileFrames, 1.0f);
  std::vector<float> right(hostileFrames, c.right);
  damaged.setParameter(c.index, c.value);
  damaged.processStereo(left, right, 512);

  // Both get the program's values anew (after the resume, so both compute
  // with this rate) and restart their LFO at every trigger.
  for (PluginHost* host : {&damaged, &fresh}) {
    for (VstInt32 i = 0; i < 30; ++i) host->setParameter(i, values[static_cast<std::size_t>(i)]);
    host->setParameter(kTrigSync, 0.0f);
    host->setParameter(kLfoSync, 0.5f);
  }
  double level[2] = {0.0, 0.0};
  PluginHost* hosts[2] = {&damaged, &fresh};
  const auto settle = static_cast<std::size_t>(0.8f * c.rate);
  const auto window = static_cast<std::size_t>(1.0f * c.rate);
  for (int h = 0; h < 2; ++h) {
    std::vector<float> l(settle), r(settle);
    bursts(l, r, c.rate, 0);
    hosts[h]->processStereo(l, r, 512);
    std::vector<float> wl(window), wr(window);
    bursts(wl, wr, c.rate, settle);
    hosts[h]->processStereo(wl, wr, 512);
    level[h] = rms(wl, wr);
  }
  EXPECT_GT(level[0], level[1] / 4.0);
  EXPECT_LT(level[0], level[1] * 4.0);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(OutOfRange, LastingDamage,
                         ::testing::Values(DamageCase{kLfoFreq, kInf, 3, 48000.0f, 1.0f},
                                           DamageCase{kAttack, 2.0f, 3, 48000.0f, 1.0f},
                                           DamageCase{kEnvMod, 1e30f, 1, 48000.0f, 1.0f},
                                           DamageCase{kEnvMod, -1e30f, 1, 48000.0f, 1.0f},
                                           DamageCase{kEndFreq, 1e30f, 2, 22050.0f, -1.0f}));

}  // namespace
