// The smoothed settings follow their targets by at most one slew step a
// sample, the last step snapping onto the target.
#include <gtest/gtest.h>

#include "params/parameter_ids.h"
#include "tests/unit/engine_rig.h"

namespace {

TEST(Smoothing, FullRangeChangeTakes501SamplesAt44100) {
  EngineRig rig;
  rig.set(kDryWet, 1.0f);
  rig.processFrame(0.0f, 0.0f);
  ASSERT_EQ(rig.smoothed().dryWetCur, 1.0f);
  rig.set(kDryWet, 0.0f);
  for (int n = 1; n <= 501; ++n) {
    rig.processFrame(0.0f, 0.0f);
    if (n < 501) {
      ASSERT_GT(rig.smoothed().dryWetCur, 0.0f) << n;
    }
  }
  EXPECT_EQ(rig.smoothed().dryWetCur, 0.0f);
}

}  // namespace
