// What a host hears and is asked: the filter at unity for DC, bounded output at
// low sample rates, recovery from non-finite input, and the host-time requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "params/parameter_ids.h"
#include "tests/support/plugin_host.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> noise(std::size_t frames, uint32_t seed, float amplitude) {
  std::vector<float> out(frames);
  for (float& x : out) {
    seed = seed * 1664525u + 1013904223u;
    x = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return out;
}

// The filter held at one position: Start = End, no LFO, no envelope follower.
void holdFilterAt(PluginHost& host, float position) {
  host.setParameter(kStartFreq, position);
  host.setParameter(kEndFreq, position);
  host.setParameter(kLfoAmount, 0.0f);
  host.setParameter(kEnvMod, 0.5f);
  host.setParameter(kDynaQ, 0.0f);
  host.setParameter(kDryWet, 1.0f);
  host.setParameter(kClip, 0.0f);
}

TEST(EngineAudio, LowPassPassesDcAtUnity) {
  PluginHost host;
  ASSERT_NE(host.effect(), nullptr);
  host.startProcessing(44100.0f, 512);
  holdFilterAt(host, 0.5f);
  host.setParameter(kLpHp, 0.0f);
  host.setParameter(kBpLevel, 0.0f);
  host.setParameter(kFilterVol, 0.5f);
  for (float level : {0.25f, -0.6f}) {
    std::vector<float> left(44100, level);
    std::vector<float> right(44100, level);
    host.processStereo(left, right, 512);
    EXPECT_NEAR(left.back(), level, 1e-5f);
    EXPECT_NEAR(right.back(), level, 1e-5f);
  }
}

TEST(EngineAudio, OutputStaysBoundedAtLowSampleRates) {
  for (float rate : {22050.0f, 32000.0f}) {
    for (float q : {0.0f, 0.3f, 1.0f}) {
      PluginHost host;
      ASSERT_NE(host.effect(), nullptr);
      host.startProcessing(rate, 512);
      // The table's top, 8000 Hz, is where the plain recursion breaks down.
      holdFilterAt(host, 1.0f);
      host.setParameter(kFilterQ, q);
      host.setParameter(kLpHp, 0.0f);
      std::vector<float> left = noise(5 * static_cast<std::size_t>(rate), 7, 0.5f);
      std::vector<float> right = noise(left.size(), 11, 0.5f);
      host.processStereo(left, right, 512);
      float largest = 0.0f;
      for (std::size_t i = 0; i < left.size(); ++i)
        largest = std::max({largest, std::fabs(left[i]), std::fabs(right[i])});
      EXPECT_LT(largest, 50.0f) << rate << " " << q;
    }
  }
}

// A faulty upstream plug-in's NaNs and infinities act as silence: the output
// is exactly what the same block with zeros in their place gives.
TEST(EngineAudio, NonFiniteInputActsAsSilence) {
  const float bad[] = {kNaN, kInf, -kInf};
  PluginHost faulty;
  PluginHost clean;
  ASSERT_NE(faulty.effect(), nullptr);
  ASSERT_NE(clean.effect(), nullptr);
  for (PluginHost* host : {&faulty, &clean}) {
    host->startProcessing(44100.0f, 512);
    host->dispatch(effSetProgram, 0, 7);  // LFO and Dyna-Q
    host->setParameter(kEnvMod, 1.0f);
  }
  for (int block = 0; block < 200; ++block) {
    std::vector<float> left = noise(512, 3 + block, block % 40 < 4 ? 0.9f : 0.05f);
    std::vector<float> right = noise(512, 5 + block, 0.3f);
    std::vector<float> leftBad = left;
    std::vector<float> rightBad = right;
    if (block >= 20 && block < 30) {
      for (std::size_t i = block % 3; i < left.size(); i += 37) {
        leftBad[i] = bad[i % 3];
        rightBad[(i * 7) % right.size()] = bad[(i + 1) % 3];
        left[i] = 0.0f;
        right[(i * 7) % right.size()] = 0.0f;
      }
    }
    faulty.processStereo(leftBad, rightBad, 512);
    clean.processStereo(left, right, 512);
    for (std::size_t i = 0; i < left.size(); ++i) {
      ASSERT_EQ(leftBad[i], left[i]) << block << " " << i;
      ASSERT_EQ(rightBad[i], right[i]) << block << " " << i;
      ASSERT_TRUE(std::isfinite(left[i])) << block << " " << i;
    }
  }
}

// Samples at the float limit overflow the filter for that block; the block end
// clears the states and the output is back to ordinary values at once.
TEST(EngineAudio, RecoversFromInputAtTheFloatLimit) {
  PluginHost host;
  ASSERT_NE(host.effect(), nullptr);
  host.startProcessing(44100.0f, 512);
  host.setParameter(kEnvMod, 1.0f);
  // The mono sum of the two overflows as well.
  std::vector<float> left(512, std::numeric_limits<float>::max());
  std::vector<float> right(512, std::numeric_limits<float>::max());
  host.processStereo(left, right, 512);
  for (int block = 0; block < 20; ++block) {
    left = noise(512, 9 + block, 0.5f);
    right = noise(512, 13 + block, 0.5f);
    host.processStereo(left, right, 512);
    for (std::size_t i = 0; i < left.size(); ++i) {
      ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << block << " " << i;
      ASSERT_LT(std::fabs(left[i]), 100.0f) << block << " " << i;
    }
  }
}

TEST(EngineHostTime, AsksWithTheRequestMaskAndRetriesWithoutAnswer) {
  PluginHost host;
  ASSERT_NE(host.effect(), nullptr);
  host.startProcessing(44100.0f, 512);
  host.clearTimeInfo();
  host.clearCalls();
  std::vector<float> left(44100, 0.1f);
  std::vector<float> right(44100, 0.1f);
  host.processStereo(left, right, 512);
  const auto asks = host.calls(audioMasterGetTime);
  // Once at the first block, then about every 0.1 s.
  EXPECT_GE(asks.size(), 9u);
  EXPECT_LE(asks.size(), 14u);
  for (const auto& call : asks) EXPECT_EQ(call.value, 0x2E00);
}

}  // namespace
