// Truncation of unclamped parameter values into step numbers and sample
// counts, defined for every float.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/sample_counts.h"
#include "params/switch_steps.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct StepCase {
  float product;
  uint8_t step;
};

// Products above -1 and below 255 keep their whole part, so -0.99 gives 0 while -1 is no step. At
// the top 254.99 gives 254, but 255 is refused although a uint8_t could hold it.
TEST(ParamsSwitchSteps, TruncatesTowardZeroOrGivesNoStep) {
  const StepCase cases[] = {
      {0.0f, 0},         {0.999f, 0},        {1.0f, 1},        {4.99f, 4},
      {5.0f, 5},         {-0.0f, 0},         {-0.99f, 0},      {-1.0f, kNoStep},
      {-35.0f, kNoStep}, {254.99f, 254},     {255.0f, kNoStep}, {1e30f, kNoStep},
      {kInf, kNoStep},   {-kInf, kNoStep},   {kNaN, kNoStep},
  };
  for (const StepCase& c : cases) EXPECT_EQ(switchStep(c.product), c.step) << c.product;
}

// The expected steps match doubling the product and truncating: 0.49 gives 0 (kFlipSampleHold),
// 0.99 gives 1 (kFlipAlternate), 1.49 gives 2 (kFlipNone). 1.5 would give 3 and -0.5 gives -1,
// both outside the three steps.
TEST(ParamsSwitchSteps, FlipStepCountsDownAndNeverWraps) {
  const StepCase cases[] = {
      {1.0f, kFlipNone},        {0.99f, kFlipAlternate}, {0.5f, kFlipAlternate},
      {0.49f, kFlipSampleHold}, {0.0f, kFlipSampleHold}, {-0.49f, kFlipSampleHold},
      {-0.5f, kNoStep},         {1.49f, kFlipNone},      {1.5f, kNoStep},
      {-7.0f, kNoStep},         {1e30f, kNoStep},        {kNaN, kNoStep},
      {-kInf, kNoStep},
  };
  for (const StepCase& c : cases) EXPECT_EQ(flipStep(c.product), c.step) << c.product;
}

struct CountCase {
  float length;
  int32_t count;
};

// C++ leaves converting a float beyond int32_t undefined, so those inputs need a fixed answer.
// 2^31 is one above the maximum and saturates, whereas -2^31 is exactly the minimum.
TEST(ParamsSampleCounts, TruncatesTowardZeroAndSaturates) {
  const CountCase cases[] = {
      {3528.0f, 3528},
      {36602.9f, 36602},
      {-77175.5f, -77175},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, std::numeric_limits<int32_t>::max()},
      {-2147483648.0f, std::numeric_limits<int32_t>::min()},
      {1e30f, std::numeric_limits<int32_t>::max()},
      {-kInf, std::numeric_limits<int32_t>::min()},
      {kNaN, 0},
  };
  for (const CountCase& c : cases) EXPECT_EQ(sampleCountOf(c.length), c.count) << c.length;
}

}  // namespace
