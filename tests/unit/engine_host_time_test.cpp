// Host time: the block-start fetch and its countdowns, hosts without time
// information, and time records that must neither hang nor poison the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/host_clock.h"
#include "engine/editor_messages.h"
#include "tests/unit/engine_rig.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Settings of kTrigSync. At 120 BPM and 44100 Hz, where a beat is 22050 samples, they select grid
// intervals of 44100, 22050, 11025 and 5512.5 samples.
constexpr float kHalfNoteValue = 0.2f;
constexpr float kQuarterNoteValue = 0.4f;
constexpr float kEighthNoteValue = 0.6f;
constexpr float kSixteenthNoteValue = 0.8f;

// The clock with just what a fetch reads and writes, without an engine around it. Tests make a new
// one for each case, so that message counts and countdowns start fresh.
struct Fetched {
  HostClock clock;
  EngineSettings settings;
  RecordingEngineHost host;
};

// Grid and answer must be in place before the fetch, which turns them into countdowns.
void fetchOnce(Fetched& f, const HostTime& time, double gridBeats) {
  f.settings.trigSyncBeats = gridBeats;
  f.host.answer = time;
  f.clock.fetch(f.settings, f.host);
}

// Worked example: at 120 BPM a beat is 22050 samples. Position 0.5 leaves half a beat to the next
// grid point (11025) and 3.5 beats to the next bar (77175). A position before the bar start wraps
// into the bar: 3.5 - 4 = -0.5 becomes 3.5, half a beat from its end.
TEST(HostTimeFetch, CountdownsFromPosition) {
  const struct {
    const char* name;
    HostTime time;
    double gridBeats;
    // Expected countdowns in samples. The comparison is exact because these positions and beat
    // lengths have no rounding error in binary.
    double grid, bar;
  } cases[] = {
      {"worked example", hostTime(0.5, 120.0), 1.0, 11025.0, 77175.0},
      {"bar start behind", hostTime(4.5, 120.0, 4.0), 1.0, 11025.0, 77175.0},
      {"before the bar start", hostTime(3.5, 120.0, 4.0), 1.0, 11025.0, 11025.0},
      {"exactly on a later grid point", hostTime(2.0, 120.0), 1.0, 0.0, 44100.0},
      {"three beats a bar", hostTime(0.5, 120.0, 0.0, 3), 1.0, 11025.0, 55125.0},
      {"no numerator counts as four", hostTime(0.5, 120.0, 0.0, 0), 1.0, 11025.0, 77175.0},
      {"eighth notes", hostTime(0.75, 120.0), 0.5, 5512.5, 71662.5},
      {"half notes at 90 BPM", hostTime(2.5, 90.0), 2.0, 44100.0, 44100.0},
  };
  for (const auto& c : cases) {
    Fetched f;
    fetchOnce(f, c.time, c.gridBeats);
    EXPECT_TRUE(f.clock.hostSynced) << c.name;
    EXPECT_TRUE(f.clock.tempoSyncValid.load()) << c.name;
    EXPECT_EQ(f.clock.samplesPerBeat, 44100.0 * 60.0 / c.time.tempo) << c.name;
    EXPECT_EQ(f.clock.gridCountdown, c.grid) << c.name;
    EXPECT_EQ(f.clock.barCountdown, c.bar) << c.name;
    // A fetch reports the tempo exactly once, narrowed to float for the display.
    const auto tempo = f.host.messagesOf(kTempoDisplay);
    ASSERT_EQ(tempo.size(), 1u) << c.name;
    EXPECT_EQ(tempo[0].value, static_cast<float>(c.time.tempo)) << c.name;
  }
}

// The position arithmetic done the plain way: whole bars and grid intervals
// added or taken away one at a time.
void countdownsByRepeatedSteps(const HostTime& t, double gridBeats, double beatSamples,
                               double& bar, double& grid) {
  // A numerator of zero or less falls back to four beats, as the clock is expected to do.
  const double beatsPerBar = t.timeSigNumerator > 0 ? t.timeSigNumerator : 4.0;
  double pos = t.ppqPos - t.barStartPos;
  while (pos < 0.0) pos += beatsPerBar;
  while (pos >= beatsPerBar) pos -= beatsPerBar;
  // The strict comparison matters: position 2.0 on a one-beat grid stops at 1.0 and gives a
  // countdown of 0, while position 0.0 stays at 0 and gives a whole interval.
  double inGrid = pos;
  while (inGrid > gridBeats) inGrid -= gridBeats;
  // pos is below beatsPerBar here, so the bar countdown is never zero: on a bar line it is a whole
  // bar.
  bar = (beatsPerBar - pos) * beatSamples;
  grid = beatSamples * (gridBeats - inGrid);
}

TEST(HostTimeFetch, OrdinaryPositionsMatchRepeatedSteps) {
  // A fixed seed, so that a failing case comes back on the next run with the same standard
  // library.
  std::mt19937 random(20240611);
  // The range also bounds the work of the reference: it steps through at most 6000 beats, one bar
  // at a time.
  std::uniform_real_distribution<double> position(-3000.0, 3000.0);
  // Includes -1 and 0 to exercise the fallback to four beats.
  std::uniform_int_distribution<int> numerator(-1, 16);
  std::uniform_int_distribution<int> ticks(-20000, 20000);
  std::uniform_int_distribution<int> barShift(-3, 3);
  const double grids[] = {2.0, 1.0, 0.5, 0.25};
  for (int i = 0; i < 20000; ++i) {
    HostTime t = hostTime(0.0, 60.0 + (i % 140), 0.0, numerator(random));
    // Half the cases on a 960-per-beat tick grid with the bar start where a
    // host puts it, the others anywhere.
    const double beatsPerBar = t.timeSigNumerator > 0 ? t.timeSigNumerator : 4.0;
    if (i % 2 == 0) {
      t.ppqPos = ticks(random) / 960.0;
      t.barStartPos = (std::floor(t.ppqPos / beatsPerBar) + barShift(random)) * beatsPerBar;
    } else {
      t.ppqPos = position(random);
      t.barStartPos = position(random);
    }
    // Tied to the parity above: tick positions (even i) meet the grids 2.0 and 0.5, free positions
    // (odd i) 1.0 and 0.25.
    const double gridBeats = grids[i % 4];
    Fetched f;
    fetchOnce(f, t, gridBeats);
    double bar = 0.0;
    double grid = 0.0;
    // Takes the clock's own beat length, so a mismatch can only come from the position arithmetic.
    // Equality is exact, hence the order of the operations in the reference matters.
    countdownsByRepeatedSteps(t, gridBeats, f.clock.samplesPerBeat, bar, grid);
    ASSERT_EQ(f.clock.barCountdown, bar) << t.ppqPos << " " << t.barStartPos;
    ASSERT_EQ(f.clock.gridCountdown, grid) << t.ppqPos << " " << t.barStartPos;
  }
}

// Through the block loop: a fetch at the first block's start, 1000 countdown
// steps, and the next fetches at the starts of empty blocks.
TEST(HostTimeFetch, StandingTransportKeepsTheCountdownPhase) {
  EngineRig rig;
  rig.set(kTrigSync, kQuarterNoteValue);
  rig.host.answer = hostTime(0.5, 120.0);
  std::vector<float> left(1000, kSteadyInput);
  std::vector<float> right(1000, kSteadyInput);
  rig.processBlock(left, right);
  std::vector<float> none;
  // Asks for a new fetch at the next block start. The block is empty, so the fetch happens without
  // a countdown step after it.
  rig.engine.checkTempo();
  rig.processBlock(none, none);
  ASSERT_EQ(rig.host.fetches, 2);
  // The host still reports 0.5, for which a plain fetch would give 77175 and 11025 again. The 1000
  // samples already counted must survive.
  EXPECT_EQ(rig.clock().barCountdown, 77175.0 - 1000.0);
  EXPECT_EQ(rig.clock().gridCountdown, 11025.0 - 1000.0);
  // Moving on realigns.
  rig.host.answer = hostTime(1.25, 120.0);
  rig.engine.checkTempo();
  rig.processBlock(none, none);
  ASSERT_EQ(rig.host.fetches, 3);
  // Position 1.25 leaves 2.75 beats of the bar and 0.75 of the grid interval: 2.75 x 22050 =
  // 60637.5 and 0.75 x 22050 = 16537.5.
  EXPECT_EQ(rig.clock().barCountdown, 60637.5);
  EXPECT_EQ(rig.clock().gridCountdown, 16537.5);
}

TEST(HostTimeFetch, TempoSyncedLfoRate) {
  const struct {
    uint8_t source;
    double cyclesPerBeat;
    float expected;
  } cases[] = {
      {kLfoManual, 1.0, 0.25f},  // the manual rate is left alone
      {3, 1.0, static_cast<float>(0.10471975803375244 * 120.0 * 1.0 / 44100.0)},
      {5, 0.5, static_cast<float>(0.10471975803375244 * 120.0 * 0.5 / 44100.0)},
  };
  for (const auto& c : cases) {
    Fetched f;
    // A start value far from the synced ones (about 0.000285 and 0.000142), so a rate that was not
    // written shows up.
    f.settings.lfoIncrement = 0.25f;
    f.settings.lfoFreqSourceMode = c.source;
    f.settings.lfoCyclesPerBeat = c.cyclesPerBeat;
    fetchOnce(f, hostTime(0.0, 120.0), 1.0);
    EXPECT_EQ(f.settings.lfoIncrement.load(), c.expected) << int(c.source);
  }
}

// Clears one flag of an otherwise usable record, so that nothing else can be the reason for its
// rejection.
HostTime withoutFlag(bool HostTime::*flag) {
  HostTime t = hostTime(0.5, 120.0);
  t.*flag = false;
  return t;
}

// Records that must count as no time information, whatever else they hold.
struct UnusableCase {
  const char* name;
  HostTime time;
};

// The last record has two finite positions whose difference, 2e308, is beyond the range of a
// double. The denormal tempo passes a test for "greater than zero", but its beat length overflows
// to infinity.
std::vector<UnusableCase> unusableRecords() {
  return {
      {"no ppq position flag", withoutFlag(&HostTime::ppqPosValid)},
      {"no tempo flag", withoutFlag(&HostTime::tempoValid)},
      {"no bars flag", withoutFlag(&HostTime::barsValid)},
      {"no time signature flag", withoutFlag(&HostTime::timeSigValid)},
      {"tempo zero", hostTime(0.5, 0.0)},
      {"tempo negative", hostTime(0.5, -120.0)},
      {"tempo NaN", hostTime(0.5, kNaN)},
      {"tempo infinite", hostTime(0.5, kInf)},
      {"tempo denormal", hostTime(0.5, 1e-310)},
      {"tempo absurdly fast", hostTime(0.5, 1e300)},
      {"ppq NaN", hostTime(kNaN, 120.0)},
      {"ppq infinite", hostTime(kInf, 120.0)},
      {"ppq minus infinite", hostTime(-kInf, 120.0)},
      {"bar start NaN", hostTime(0.5, 120.0, kNaN)},
      {"bar start infinite", hostTime(0.5, 120.0, -kInf)},
      {"difference overflows", hostTime(1e308, 120.0, -1e308)},
  };
}

TEST(HostTimeFetch, UnusableRecordsCountAsNoTimeInformation) {
  for (const UnusableCase& c : unusableRecords()) {
    Fetched f;
    // A synced source, which a usable record would make overwrite the increment; it must keep its
    // 0.25 here.
    f.settings.lfoFreqSourceMode = 5;
    f.settings.lfoCyclesPerBeat = 4.0;
    f.settings.lfoIncrement = 0.25f;
    fetchOnce(f, c.time, 0.25);
    EXPECT_FALSE(f.clock.hostSynced) << c.name;
    // The fallback state: 4410 samples are 0.1 s at 44100 Hz, the wait before the host is asked
    // again, and the beat length is that of 120 BPM.
    EXPECT_EQ(f.clock.barCountdown, 4410.0) << c.name;
    EXPECT_EQ(f.clock.gridCountdown, 0.0) << c.name;
    EXPECT_EQ(f.clock.samplesPerBeat, 22050.0) << c.name;
    EXPECT_EQ(f.settings.lfoIncrement.load(), 0.25f) << c.name;
    const auto tempo = f.host.messagesOf(kTempoDisplay);
    ASSERT_EQ(tempo.size(), 1u) << c.name;
    EXPECT_EQ(tempo[0].value, 0.0f) << c.name;
  }
}

// At 1e300 or 2^60, taking away one bar leaves a double unchanged, so a loop of repeated steps
// would never end. Exact values mean little at that size; only the ranges are checked.
TEST(HostTimeFetch, HugePositionsAndSignaturesEndWithCountdownsInRange) {
  const struct {
    const char* name;
    HostTime time;
  } cases[] = {
      {"ppq 1e300", hostTime(1e300, 120.0)},
      {"ppq -1e300", hostTime(-1e300, 120.0)},
      {"bar start 1e300", hostTime(0.5, 120.0, 1e300)},
      {"ppq 2^60 plus a bit", hostTime(1152921504606846976.0 + 4096.0, 120.0)},
      {"largest numerator", hostTime(1e15 + 0.5, 120.0, 0.0, std::numeric_limits<int32_t>::max())},
      {"fast but usable tempo", hostTime(12345.678, 100000.0)},
  };
  for (const auto& c : cases) {
    for (double gridBeats : {2.0, 0.25}) {
      Fetched f;
      fetchOnce(f, c.time, gridBeats);
      ASSERT_TRUE(f.clock.hostSynced) << c.name;
      const double beat = f.clock.samplesPerBeat;
      // The bar countdown excludes zero but the grid countdown may be zero, the same limits as for
      // ordinary positions.
      EXPECT_GT(f.clock.barCountdown, 0.0) << c.name;
      EXPECT_LE(f.clock.barCountdown, f.clock.samplesPerBar) << c.name;
      EXPECT_GE(f.clock.gridCountdown, 0.0) << c.name;
      EXPECT_LE(f.clock.gridCountdown, beat * gridBeats) << c.name;
    }
  }
}

// Through the engine: what a host without time information gets.
TEST(HostTimeEngine, NoTimeInformation) {
  // The host's answer is left unset, which stands for a host without time information.
  EngineRig rig;
  rig.set(kTrigSync, kQuarterNoteValue);
  rig.set(kLfoSync, 1.0f);  // bar restarts
  const int32_t sweepCountBefore = rig.envelope().sweepCount;
  std::vector<float> left(512);
  std::vector<float> right(512);
  int64_t lastFetch = 0;
  int64_t longestGap = 0;
  int fetches = 0;
  for (int block = 0; block < 172; ++block) {
    // Taken before the block is processed, since fetches happen at block starts.
    const int64_t start = rig.host.currentSample;
    std::fill(left.begin(), left.end(), 0.25f);
    std::fill(right.begin(), right.end(), 0.25f);
    rig.processBlock(left, right);
    if (rig.host.fetches != fetches) {
      fetches = rig.host.fetches;
      longestGap = std::max(longestGap, start - lastFetch);
      lastFetch = start;
    }
    // These show the flags after the block's end only. A trigger inside a block would reset
    // sweepCount and fail the last check.
    ASSERT_FALSE(rig.clock().gridTick);
    ASSERT_FALSE(rig.clock().barTick);
  }
  // Asked again about every 0.1 s: the countdown plus the rest of a block.
  EXPECT_LE(longestGap, 4410 + 512);
  // 172 blocks are 88064 samples; a fetch at 0 and then one at least every 4922 samples makes 18.
  EXPECT_GE(fetches, 18);
  for (const RecordedMessage& m : rig.host.messagesOf(kTempoDisplay)) EXPECT_EQ(m.value, 0.0f);
  EXPECT_EQ(static_cast<int>(rig.host.messagesOf(kTempoDisplay).size()), fetches);
  // No grid triggers: the sweep just kept counting.
  EXPECT_EQ(rig.envelope().sweepCount, sweepCountBefore + 172 * 512);
}

// The first trigger falls where the fetched countdown runs out, the others one interval apart.
// Half notes from 0.5 fire at 1.5 beats = 33075; the next, at 77175, lies beyond the 60000
// samples.
TEST(HostTimeEngine, GridTriggersFollowTheCountdown) {
  const struct {
    float trigSync;
    double ppq;
    std::vector<int64_t> triggers;
  } cases[] = {
      {kQuarterNoteValue, 0.5, {11025, 33075, 55125}},
      {kHalfNoteValue, 0.5, {33075}},
      {kEighthNoteValue, 0.75, {5512, 16537, 27562, 38587, 49612}},
      // A grid point is a whole interval away from the one just passed; the
      // countdown restarts rather than accumulating, so 5512.5 becomes 5512.
      {kSixteenthNoteValue, 0.0,
       {5512, 11024, 16536, 22048, 27560, 33072, 38584, 44096, 49608, 55120}},
  };
  for (const auto& c : cases) {
    EngineRig rig;
    rig.set(kTrigSync, c.trigSync);
    rig.host.answer = hostTime(c.ppq, 120.0);
    std::vector<int64_t> triggers;
    for (int64_t i = 0; i < 60000; ++i) {
      rig.processFrame(0.0f, 0.0f);
      // A count of zero marks the very sample of a trigger, so the run goes frame by frame. The
      // input is silent, leaving the grid as the source of triggers.
      if (rig.envelope().sweepCount == 0) triggers.push_back(i);
    }
    EXPECT_EQ(triggers, c.triggers) << c.trigSync;
  }
}

// Whatever the host sends, the audio stays finite and the oscillator bounded.
TEST(HostTimeEngine, BadRecordsDoNotPoisonTheAudio) {
  // Two extreme but usable records join the rejected ones, so that the synced path runs as well.
  std::vector<UnusableCase> records = unusableRecords();
  records.push_back({"ppq 1e300", hostTime(1e300, 120.0)});
  records.push_back({"fast but usable tempo", hostTime(0.5, 100000.0)});
  for (const UnusableCase& c : records) {
    EngineRig rig;
    // Grid triggers, synced rate, bar restarts and full LFO depth together let the host's numbers
    // reach the audio by every route set up here.
    rig.set(kTrigSync, kSixteenthNoteValue);
    rig.set(kLfoFreqSource, 1.0f);  // sixteenth notes, tempo synced
    rig.set(kLfoSync, 1.0f);
    rig.set(kLfoAmount, 1.0f);
    rig.host.answer = c.time;
    std::vector<float> left(512);
    std::vector<float> right(512);
    for (int block = 0; block < 100; ++block) {
      // Refilled for each block because processing overwrites the buffers.
      for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = right[i] = 0.3f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
      }
      rig.processBlock(left, right);
      for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << c.name << " " << block;
      }
    }
    const Lfo& lfo = rig.lfo();
    // The coupled oscillator runs on an ellipse that widens with the step.
    EXPECT_LE(std::fabs(lfo.lfoSin), 2.0f) << c.name;
    EXPECT_LE(std::fabs(lfo.lfoCos), 2.0f) << c.name;
    // A NaN countdown would fail every comparison and so never run out, which the audio check
    // alone might not reveal.
    EXPECT_TRUE(std::isfinite(rig.clock().barCountdown)) << c.name;
    EXPECT_TRUE(std::isfinite(rig.clock().gridCountdown)) << c.name;
  }
}

}  // namespace
