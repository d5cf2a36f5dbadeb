// Automation as hosts send it from the audio thread: parameter changes between
// the sub-blocks a host cuts a block into at each automation point, with
// values in range and far outside it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "validator/audio_drive.h"
#include "validator/category.h"
#include "validator/effect_probe.h"

namespace {

constexpr float kRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
constexpr int kMaxBlock = 4096;

int randomBlockSize(RandomSource& random) {
  static constexpr int kSizes[] = {1, 7, 32, 64, 100, 256, 512, 1024, 4096};
  return random.chance(0.7) ? random.pick(std::span<const int>(kSizes)) : random.between(1, kMaxBlock);
}

InputKind loudInput(RandomSource& random) {
  static constexpr InputKind kKinds[] = {InputKind::kNoise, InputKind::kSquare, InputKind::kImpulses,
                                         InputKind::kDc};
  return random.pick(std::span<const InputKind>(kKinds));
}

struct AutomatedRun {
  int64_t frames = 0;
  long changes = 0;
};

// Processes `seconds` of a loud signal in random blocks, each cut into random
// sub-blocks with parameter changes between them (never of `untouched`).
AutomatedRun processAutomated(CategoryContext& context, HostSession& session, AudioDrive& drive,
                              float rate, double seconds, bool hostile, OutputScan& scan,
                              VstInt32 untouched = -1) {
  AutomatedRun run;
  InputGenerator input(loudInput(context.random), rate, context.random.next(), 0);
  const auto total = static_cast<int64_t>(rate * seconds);
  while (run.frames < total) {
    const int block = static_cast<int>(std::min<int64_t>(randomBlockSize(context.random), total - run.frames));
    const int cuts = context.random.between(0, std::min(7, block - 1));
    std::vector<int> points;
    for (int c = 0; c < cuts; ++c) points.push_back(context.random.between(1, block - 1));
    points.push_back(block);
    std::sort(points.begin(), points.end());
    int start = 0;
    for (int point : points) {
      if (point > start) {
        drive.processBlock(session, input, point - start, scan);
        start = point;
      }
      const int changes = context.random.between(1, 4);
      for (int c = 0; c < changes; ++c) {
        const std::optional<VstInt32> index = randomIndex(context.random, session.numParams());
        if (!index || *index == untouched) continue;
        const float value = hostile && context.random.chance(0.5) ? hostileValue(context.random)
                                                                  : inRangeValue(context.random);
        session.setParameter(*index, value);
        ++run.changes;
      }
    }
    run.frames += block;
  }
  return run;
}

void requireValidNotifications(Check& check, const HostSession& session, const std::string& where) {
  const long bad = session.counters().badAutomateIndices.load();
  check.require(bad == 0, textf("%s: %ld automate notifications for parameter index %d, outside the parameters",
                                where.c_str(), bad, session.counters().lastBadAutomateIndex.load()));
}

void checkInRangeAutomation(CategoryContext& context, const std::vector<VstInt32>& programs) {
  Check check(context.report, textf("in-range automation between sub-blocks, %zu programs, %s",
                                    programs.size(), cleanOutputText().c_str()));
  float peak = 0.0f;
  long changes = 0;
  for (VstInt32 program : programs) {
    for (int round = 0; round < std::max(1, context.strictness / 3); ++round) {
      HostSession session(context.library());
      if (!check.require(session.created(), "no effect")) return;
      const float rate = context.random.pick(std::span<const float>(kRates));
      context.report.progress(textf("program %d at %g Hz", program, static_cast<double>(rate)));
      session.dispatch(effSetProgram, 0, program);
      session.resume(rate, kMaxBlock);
      AudioDrive drive(session, kMaxBlock);
      OutputScan scan;
      changes += processAutomated(context, session, drive, rate, 0.2 + 0.05 * context.strictness, false, scan).changes;
      peak = std::max(peak, scan.peak());
      const std::string where = textf("program %d at %g Hz", program, static_cast<double>(rate));
      check.require(scan.clean(), textf("%s: %s", where.c_str(), scan.firstFault().c_str()));
      requireValidNotifications(check, session, where);
    }
  }
  check.note(textf("%ld changes, peak %.3g", changes, static_cast<double>(peak)));
}

// After out-of-range values, setting every parameter back to a program's
// values brings the effect back: clean bounded output, about as loud as a
// fresh instance on that program (the phases of envelopes and LFOs differ, so
// only the level is compared). Both instances get the program's values after
// the resume (envelope lengths follow the rate in force when a time is set),
// and both trigger on the input's clear transients and restart their LFO at
// each trigger: so an envelope started while a time was out of range ends at
// the next trigger, as any long envelope does, and the LFO phases come
// together. LFO Sync Flip is left alone here: every setting of it reverses
// the sign the LFO restarts with, so its history, not damage, would tell the
// two apart.
void checkHostileAutomation(CategoryContext& context, const std::vector<VstInt32>& programs) {
  const int cases = context.scaled(2);
  Check survive(context.report, textf("%d runs of automation with -1, 2, 1e30, NaN, infinities and others: no NaN, infinity or subnormal", cases));
  Check recover(context.report, "after out-of-range automation, restoring a program's values restores clean output at its usual level");
  constexpr double kHostileSeconds = 0.3;
  // Smoothed settings may have wandered off as far as they can move in the
  // hostile run; they need as long again to come back.
  constexpr double kSettleSeconds = kHostileSeconds + 0.5;
  constexpr double kMeasureSeconds = 1.0;
  constexpr double kLevelRatio = 4.0;
  for (int c = 0; c < cases; ++c) {
    const VstInt32 program = programs[static_cast<std::size_t>(c) % programs.size()];
    const float rate = context.random.pick(std::span<const float>(kRates));
    const std::string where = textf("case %d, program %d at %g Hz", c, program, static_cast<double>(rate));
    context.report.progress(where);
    HostSession session(context.library());
    HostSession fresh(context.library());
    if (!survive.require(session.created() && fresh.created(), "no effect")) return;
    for (HostSession* s : {&session, &fresh}) {
      s->dispatch(effSetProgram, 0, program);
      s->resume(rate, kMaxBlock);
    }
    const std::vector<float> values = parameterValues(fresh);
    AudioDrive drive(session, kMaxBlock);
    OutputScan hostileScan(kNoBound);
    processAutomated(context, session, drive, rate, kHostileSeconds, true, hostileScan,
                     kLfoSyncFlipParameter);
    survive.require(hostileScan.clean(), textf("%s: %s", where.c_str(), hostileScan.firstFault().c_str()));
    requireValidNotifications(survive, session, where);

    for (HostSession* s : {&session, &fresh}) {
      setParameterValues(*s, values);
      if (kTrigSyncParameter < s->numParams()) s->setParameter(kTrigSyncParameter, 0.0f);
      if (kLfoSyncParameter < s->numParams()) s->setParameter(kLfoSyncParameter, 0.5f);
    }
    const uint64_t inputSeed = context.random.next();
    double levels[2] = {0.0, 0.0};
    HostSession* sessions[2] = {&session, &fresh};
    for (int s = 0; s < 2; ++s) {
      AudioDrive measure(*sessions[s], 512);
      InputGenerator bursts(InputKind::kRepeatedBursts, rate, inputSeed, 0);
      OutputScan settle(kNoBound);
      measure.processSignal(*sessions[s], bursts, static_cast<int64_t>(rate * kSettleSeconds), 512, settle);
      OutputScan scan;
      measure.keepOutput(true);
      measure.processSignal(*sessions[s], bursts, static_cast<int64_t>(rate * kMeasureSeconds), 512, scan);
      levels[s] = rms(measure.kept());
      if (s == 0) recover.require(scan.clean(), textf("%s: %s", where.c_str(), scan.firstFault().c_str()));
    }
    const double ratio = levels[1] > 1e-6 ? levels[0] / levels[1] : 1.0;
    recover.require(ratio >= 1.0 / kLevelRatio && ratio <= kLevelRatio,
                    textf("%s: level %.3g against %.3g for a fresh instance", where.c_str(), levels[0], levels[1]));
  }
}

void checkOutOfRangeIndices(CategoryContext& context) {
  Check check(context.report, "automation of parameter indices -1, count, 1000 and the int extremes, while processing");
  HostSession session(context.library());
  if (!check.require(session.created(), "no effect")) return;
  session.resume(44100.0f, 512);
  const VstInt32 indices[] = {-1, session.numParams(), session.numParams() + 1, 1000, INT_MIN, INT_MAX};
  AudioDrive drive(session, 512);
  InputGenerator input(InputKind::kNoise, 44100.0, context.seed, 0);
  OutputScan scan;
  for (int i = 0; i < context.scaled(20); ++i) {
    for (VstInt32 index : indices) {
      session.setParameter(index, context.random.chance(0.5) ? inRangeValue(context.random)
                                                             : hostileValue(context.random));
      check.require(!std::isnan(session.getParameter(index)), textf("getParameter(%d) is NaN", index));
    }
    drive.processBlock(session, input, 512, scan);
  }
  check.require(scan.clean(), scan.firstFault());
  requireValidNotifications(check, session, "out-of-range indices");
}

}  // namespace

void runAutomationChecks(CategoryContext& context) {
  const std::vector<VstInt32> programs = distinctProgramsOfFreshEffect(context.library());
  if (programs.empty()) {
    Check(context.report, "an effect to automate").fail("the entry point gave no effect");
    return;
  }
  checkInRangeAutomation(context, programs);
  checkHostileAutomation(context, programs);
  checkOutOfRangeIndices(context);
}
