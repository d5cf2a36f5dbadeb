#include "params/sweep_span.h"

#include <algorithm>

#include "engine/engine_settings.h"

namespace {

struct Range {
  float high;
  float low;
};

// A flipping position alternates between p and 1 - p, so both count.
Range rangeOf(float position, uint8_t flipMode) {
  if (flipMode == kFlipAlternate) {
    return {std::max(position, 1.0f - position), std::min(position, 1.0f - position)};
  }
  return {position, position};
}

void widen(Range& range, float amount) {
  range.high += amount;
  range.low -= amount;
}

}  // namespace

void updateSweepSpan(EngineSettings& settings) {
  const uint8_t startMode = settings.startFlipMode;
  const uint8_t endMode = settings.endFlipMode;
  const float depth = settings.lfoDepth;
  Range start = rangeOf(settings.startFreq, startMode);
  Range end = rangeOf(settings.endFreq, endMode);

  // The spread goes where the random values go: to the sample-and-hold side
  // alone, or to both sides when both or neither draw at random (the LFO swing).
  const bool startRandom = startMode == kFlipSampleHold;
  const bool endRandom = endMode == kFlipSampleHold;
  if (startRandom == endRandom) {
    widen(start, depth);
    widen(end, depth);
  } else if (startRandom) {
    widen(start, depth);
  } else {
    widen(end, depth);
  }

  const float high = std::max(start.high, end.high);
  const float low = std::min(start.low, end.low);
  const float sweepLow = low < 0.0f ? 0.0f : low;
  settings.sweepLow = sweepLow;
  const float span = std::min(1.0f, high) - sweepLow;
  if (span == 0.0f) {
    settings.sweepFlat = 1.0f;
    settings.sweepScale = 999.0f;
  } else {
    settings.sweepScale = 1.0f / span;
    settings.sweepFlat = 0.0f;
  }
}
