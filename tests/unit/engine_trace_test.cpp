// The display trace: a point every 10 ms, the extra marked point at a trigger,
// the silence notice and the clip lamp, as the editor object receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/editor_messages.h"
#include "tests/unit/engine_rig.h"

namespace {

// Quiet enough never to reach the start-up program's threshold.
float quietSine(int64_t i) {
  return 0.05f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 220.0 * static_cast<double>(i) / 44100.0));
}

std::vector<int64_t> samplesOf(const std::vector<RecordedMessage>& messages) {
  std::vector<int64_t> samples;
  for (const RecordedMessage& m : messages) samples.push_back(m.sample);
  return samples;
}

TEST(TraceFeed, PointEvery441SamplesAndMarkedPointAtTrigger) {
  EngineRig rig;
  rig.set(kMidiTrig, 1.0f);
  for (int64_t i = 0; i < 2400; ++i) {
    if (i == 1000) rig.engine.handleMidi(0x90, 60, 100);
    const float x = quietSine(i);
    rig.processFrame(x, x);
  }
  const auto points = rig.host.messagesOf(kTraceValue);
  // The trigger's own point restarts the interval.
  EXPECT_EQ(samplesOf(points), (std::vector<int64_t>{440, 881, 1000, 1441, 1882, 2323}));
  for (const RecordedMessage& p : points) {
    if (p.sample == 1000) {
      EXPECT_GE(p.value, 99.0f);
      EXPECT_LE(p.value, 100.0f);
    } else {
      EXPECT_GE(p.value, 0.0f) << p.sample;
      EXPECT_LE(p.value, 1.0f) << p.sample;
    }
  }
  // Every point also reports the clip lamp.
  EXPECT_EQ(samplesOf(rig.host.messagesOf(kLampClip)), samplesOf(points));
}

TEST(TraceFeed, SilenceSendsOneNoticeAndPausesTheTrace) {
  EngineRig rig;
  rig.set(kMidiTrig, 1.0f);
  const int64_t silenceStart = 3000;
  const int64_t soundAgain = 8000;
  int64_t noticeSweepCount = -1;
  for (int64_t i = 0; i < 10000; ++i) {
    // A trigger while the trace pauses is marked at the first point after it.
    if (i == 6000) rig.engine.handleMidi(0x90, 60, 100);
    const bool silent = i >= silenceStart && i < soundAgain;
    const float x = silent ? 0.0f : quietSine(i);
    const std::size_t before = rig.host.messagesOf(kClearDisplay).size();
    rig.processFrame(x, x);
    if (rig.host.messagesOf(kClearDisplay).size() != before)
      noticeSweepCount = rig.envelope().sweepCount;
  }

  const auto notices = rig.host.messagesOf(kClearDisplay);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].value, 999.0f);
  // Once a whole detector window has passed in silence, at a trace point.
  const int64_t notice = notices[0].sample;
  EXPECT_GT(notice, silenceStart + 551);
  EXPECT_LT(notice, silenceStart + 2 * 552 + 441);
  // The running sweep jumped to its end.
  EXPECT_EQ(noticeSweepCount, 500000);

  std::vector<RecordedMessage> pausedPoints;
  const RecordedMessage* firstAfterSound = nullptr;
  const auto points = rig.host.messagesOf(kTraceValue);
  for (const RecordedMessage& p : points) {
    if (p.sample > notice && p.sample < soundAgain) pausedPoints.push_back(p);
    if (p.sample >= soundAgain && firstAfterSound == nullptr) firstAfterSound = &p;
  }
  EXPECT_TRUE(pausedPoints.empty());
  ASSERT_NE(firstAfterSound, nullptr);
  EXPECT_GE(firstAfterSound->value, 99.0f);
  // The lamp keeps reporting while the trace pauses.
  int lampsWhilePaused = 0;
  for (const RecordedMessage& m : rig.host.messagesOf(kLampClip))
    if (m.sample > notice && m.sample < soundAgain) ++lampsWhilePaused;
  EXPECT_GE(lampsWhilePaused, 5);
}

TEST(TraceFeed, ClipLampReportsEachIntervalOnce) {
  EngineRig rig;
  for (int64_t i = 0; i < 6000; ++i) {
    const double phase = 2.0 * std::numbers::pi * 100.0 * static_cast<double>(i) / 44100.0;
    const float amplitude = i < 3000 ? 3.0f : 0.01f;
    const float x = amplitude * static_cast<float>(std::sin(phase));
    rig.processFrame(x, x);
  }
  const auto lamps = rig.host.messagesOf(kLampClip);
  ASSERT_FALSE(lamps.empty());
  int lit = 0;
  for (const RecordedMessage& m : lamps) {
    EXPECT_TRUE(m.value == 0.0f || m.value == 1.0f);
    if (m.sample > 3600) {
      EXPECT_EQ(m.value, 0.0f) << m.sample;
    }
    if (m.value == 1.0f) ++lit;
  }
  EXPECT_GE(lit, 3);
  EXPECT_EQ(rig.trace().clipFlag, 0.0f);
}

}  // namespace
