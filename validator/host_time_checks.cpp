// Host time as real and broken hosts answer it: no answer, missing flags,
// tempos of zero, below zero, NaN and absurd sizes, huge and negative
// positions, time signatures of 0 and 99, and transport jumps, with every
// tempo-synced feature of the effect switched on. A block that does not come
// back within kSlowBlockSeconds counts as a (near) hang; one that never comes
// back is caught by the watchdog of the category's process.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>

#include "validator/audio_drive.h"
#include "validator/category.h"
#include "validator/effect_probe.h"

namespace {

constexpr float kRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
constexpr double kSlowBlockSeconds = 2.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr VstInt32 kAllFourFlags = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;

double hostileTempo(RandomSource& random) {
  static constexpr double kTempos[] = {0.0, -120.0, kNaN, kInf, -kInf, 1e-300, 1e300, 1e-3,
                                       999.0, 5000.0, 1e6, 5e-324, -0.0};
  return random.pick(std::span<const double>(kTempos));
}

double hostilePosition(RandomSource& random) {
  static constexpr double kPositions[] = {1e300, -1e300, 1e18, -1e18, kNaN, kInf, -kInf,
                                          0.0, -0.5, 1e15 + 0.5, -4.0, 9007199254740993.0};
  return random.chance(0.7) ? random.pick(std::span<const double>(kPositions))
                            : static_cast<double>(random.uniform(-1e4f, 1e4f));
}

VstInt32 randomSignature(RandomSource& random, bool numerator) {
  static constexpr VstInt32 kNumerators[] = {4, 3, 0, 99, -1, INT_MIN, INT_MAX, 1, 7, 13};
  static constexpr VstInt32 kDenominators[] = {4, 8, 0, 99, -4, INT_MAX, 2, 16};
  return numerator ? random.pick(std::span<const VstInt32>(kNumerators))
                   : random.pick(std::span<const VstInt32>(kDenominators));
}

// The host's transport: mostly a plausible one that plays on, sometimes
// broken in one of the ways above.
struct FuzzedTransport {
  VstTimeInfo info{};
  double tempo = 120.0;
  double ppq = 0.0;

  // The answer for the next block; null for no answer.
  const VstTimeInfo* next(RandomSource& random, double sampleRate, int frames) {
    if (random.chance(0.15)) return nullptr;
    if (random.chance(0.2)) tempo = random.chance(0.5) ? hostileTempo(random) : random.uniform(20.0f, 300.0f);
    if (random.chance(0.1)) {
      ppq = hostilePosition(random);  // a transport jump, or worse
    } else if (std::isfinite(ppq) && std::isfinite(tempo) && tempo > 0.0) {
      ppq += static_cast<double>(frames) * tempo / (60.0 * sampleRate);
    } else {
      ppq = 0.0;
    }
    info = {};
    info.samplePos = random.chance(0.9) ? ppq * 22050.0 : hostilePosition(random);
    info.sampleRate = random.chance(0.9) ? sampleRate : hostileTempo(random);
    info.ppqPos = ppq;
    info.tempo = tempo;
    const VstInt32 numerator = random.chance(0.8) ? 4 : randomSignature(random, true);
    const double beats = numerator > 0 ? numerator : 4.0;
    info.barStartPos = random.chance(0.85) && std::isfinite(ppq) ? std::floor(ppq / beats) * beats
                                                                 : hostilePosition(random);
    info.timeSigNumerator = numerator;
    info.timeSigDenominator = random.chance(0.8) ? 4 : randomSignature(random, false);
    info.samplesToNextClock = static_cast<VstInt32>(random.next());
    if (random.chance(0.7))
      info.flags = kAllFourFlags | kVstTransportPlaying;
    else
      info.flags = static_cast<VstInt32>(random.next()) & 0xffff;
    if (random.chance(0.1)) info.flags |= kVstTransportChanged;
    return &info;
  }
};

// Every tempo-related setting at one of its steps.
void randomTempoSettings(HostSession& session, RandomSource& random) {
  if (kTrigSyncParameter < session.numParams())
    session.setParameter(kTrigSyncParameter, static_cast<float>(random.between(0, 5)) / 5.0f);
  if (kLfoFreqSourceParameter < session.numParams())
    session.setParameter(kLfoFreqSourceParameter, static_cast<float>(random.between(0, 5)) / 5.0f);
  if (kLfoSyncParameter < session.numParams())
    session.setParameter(kLfoSyncParameter, static_cast<float>(random.between(0, 2)) / 2.0f);
}

}  // namespace

void runHostTimeChecks(CategoryContext& context) {
  const int cases = context.scaled(6);
  // Read first: it creates the effect that chooses the output bound.
  const std::vector<VstInt32> programs = distinctProgramsOfFreshEffect(context.library());
  Check check(context.report,
              textf("%d sessions of fuzzed host time with tempo-synced triggers and LFO: %s, no slow block",
                    cases, cleanOutputText().c_str()));
  if (!check.require(!programs.empty(), "no effect")) return;
  long blocksDone = 0;
  long requests = 0;
  double slowest = 0.0;
  for (int c = 0; c < cases; ++c) {
    HostSession session(context.library());
    if (!check.require(session.created(), "no effect")) return;
    const VstInt32 program = programs[static_cast<std::size_t>(c) % programs.size()];
    const float rate = context.random.pick(std::span<const float>(kRates));
    const std::string where = textf("session %d, program %d at %g Hz", c, program, static_cast<double>(rate));
    session.dispatch(effSetProgram, 0, program);
    randomTempoSettings(session, context.random);
    session.resume(rate, 4096);
    AudioDrive drive(session, 4096);
    InputGenerator input(c % 2 == 0 ? InputKind::kImpulses : InputKind::kNoise, rate, context.random.next(), 0);
    OutputScan scan;
    FuzzedTransport transport;
    const int blocks = 60 + context.scaled(20);
    for (int b = 0; b < blocks; ++b) {
      static constexpr int kSizes[] = {0, 1, 7, 64, 512, 4096};
      const int frames = context.random.pick(std::span<const int>(kSizes));
      const VstTimeInfo* answer = transport.next(context.random, rate, frames);
      session.answerTime(answer);
      if (answer != nullptr)
        context.report.progress(textf("%s, block %d: tempo %g, ppq %g, bar start %g, signature %d/%d, flags 0x%x",
                                      where.c_str(), b, answer->tempo, answer->ppqPos, answer->barStartPos,
                                      answer->timeSigNumerator, answer->timeSigDenominator, answer->flags));
      if (context.random.chance(0.05)) randomTempoSettings(session, context.random);
      // Re-reading the tempo is due after a resume, so some blocks follow one.
      if (context.random.chance(0.03)) {
        session.suspend();
        session.resume(rate, 4096);
      }
      const auto started = std::chrono::steady_clock::now();
      drive.processBlock(session, input, frames, scan);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      slowest = std::max(slowest, seconds);
      check.require(seconds < kSlowBlockSeconds, textf("%s, block %d of %d frames took %.1f s", where.c_str(), b, frames, seconds));
      ++blocksDone;
    }
    session.answerTime(nullptr);
    requests += session.counters().timeRequests.load();
    check.require(scan.clean(), textf("%s: %s", where.c_str(), scan.firstFault().c_str()));
  }
  check.note(textf("%ld blocks, %ld time requests, slowest block %.2g ms", blocksDone, requests, slowest * 1e3));
}
