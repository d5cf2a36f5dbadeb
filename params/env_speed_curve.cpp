#include "params/env_speed_curve.h"

#include <array>

namespace {

struct Segment {
  float from;  // left end, included
  float slope;
  float offset;
};

// Continuous at the joints: 0.01, 0.001, 0.0003, 0.0001 at the left ends, 0.00001 at 1.0.
constexpr std::array<Segment, 4> kSegments = {{
    {0.0f, -0.036f, 0.01f},
    {0.25f, -0.0028f, 0.0017f},
    {0.5f, -0.0008f, 0.0007f},
    {0.75f, -0.00036f, 0.00037f},
}};

constexpr float kFastest = 0.01f;
constexpr float kSlowest = 0.00001f;

}  // namespace

float envFollowCoeffFor(float v) {
  if (v >= 1.0f) return kSlowest;
  for (auto segment = kSegments.rbegin(); segment != kSegments.rend(); ++segment) {
    if (v >= segment->from) return v * segment->slope + segment->offset;
  }
  // Below 0, and NaN, which would otherwise stick in the follower for good.
  return kFastest;
}
