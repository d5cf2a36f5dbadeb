// Opening and closing the effect the many ways hosts do it: a fresh load each
// time (cold), many instances from one load (warm), several at once, and the
// set-up calls in every order and with values no host should send.
#include <malloc.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "validator/audio_drive.h"
#include "validator/category.h"
#include "validator/effect_probe.h"
#include "validator/guarded_channels.h"

namespace {

constexpr int kBlock = 512;

std::string recordProblems(const AEffect& e) {
  std::string problems;
  const auto add = [&](bool bad, const char* what) {
    if (!bad) return;
    if (!problems.empty()) problems += ", ";
    problems += what;
  };
  add(e.setParameter == nullptr || e.getParameter == nullptr, "no parameter functions");
  add(e.processReplacing == nullptr, "no processReplacing");
  add((e.flags & effFlagsCanReplacing) == 0, "CanReplacing flag missing");
  add(e.numInputs < 0 || e.numOutputs < 1, "no audio output, or a negative input count");
  add(e.numParams < 0 || e.numPrograms < 0, "negative parameter or program count");
  add(e.uniqueID == 0, "unique ID 0");
  add(e.initialDelay < 0, "negative latency");
  return problems;
}

// Resume, one block of noise, suspend: what a host does to a fresh instance
// before it trusts it.
void exercise(HostSession& session, float rate, uint64_t seed, OutputScan& scan) {
  AudioDrive drive(session, kBlock);
  InputGenerator noise(InputKind::kNoise, rate, seed, kBlock);
  session.resume(rate, kBlock);
  drive.processSignal(session, noise, kBlock, kBlock, scan);
  session.suspend();
}

// Heap in use, as the C library counts it (a sanitizer's allocator reports 0
// here; its leak checker covers those builds).
long heapInUse() { return static_cast<long>(mallinfo2().uordblks); }

void checkColdLoads(CategoryContext& context) {
  // The first loads may fill caches of the libraries the file pulls in;
  // growth is measured over the loads after them.
  constexpr int kWarmUpLoads = 2;
  // Allocator noise stays far below this; a leak of even one small object per
  // load and unload, which a host's plug-in scan repeats, does not.
  constexpr long kHeapGrowthPerLoad = 16;
  const int loads = context.scaled(2) + 6;
  Check check(context.report, textf("cold open and close x%d (a fresh load of the file each time), no heap growth", loads));
  int unloaded = 0;
  long heapAfterWarmUp = 0;
  for (int i = 0; i < loads; ++i) {
    if (i == kWarmUpLoads) heapAfterWarmUp = heapInUse();
    {
      VstModule library(context.pluginPath());
      HostSession session(library);
      if (!check.require(session.created(), textf("load %d: %s", i, session.creationProblem().c_str()))) continue;
      const std::string problems = recordProblems(*session.effect());
      check.require(problems.empty(), textf("load %d: %s", i, problems.c_str()));
      OutputScan scan;
      exercise(session, 44100.0f, context.seed + static_cast<uint64_t>(i), scan);
      check.require(scan.clean(), textf("load %d: %s", i, scan.firstFault().c_str()));
    }
    if (!VstModule::isResident(context.pluginPath())) ++unloaded;
  }
  const long growth = (heapInUse() - heapAfterWarmUp) / (loads - kWarmUpLoads);
  // A file that really unloads takes the C library's loader through its
  // bookkeeping each time, which keeps about a hundred bytes per load and
  // unload of even the smallest module: heap counting cannot tell a leak of
  // the effect from that, so only a file that stays loaded is held to the
  // bound (a leak checker covers the others).
  if (unloaded == 0)
    check.require(growth <= kHeapGrowthPerLoad, textf("the heap grows by %ld bytes per load and unload", growth));
  check.note(textf("the file was unloaded after %d of %d loads; heap growth %ld bytes per load", unloaded, loads,
                   growth));
}

void checkVersionRefusal(CategoryContext& context) {
  Check check(context.report, "a host answering version 0 gets no effect, or one that works");
  HostSession session(context.library(), 0);
  if (!session.created()) {
    check.note("no effect");
    return;
  }
  OutputScan scan;
  exercise(session, 44100.0f, context.seed, scan);
  check.require(scan.clean(), scan.firstFault());
  check.note("an effect that works");
}

void checkWarmInstances(CategoryContext& context) {
  const int bare = context.scaled(20);
  const int used = context.scaled(5);
  Check check(context.report,
              textf("warm open and close x%d, and x%d with processing (one load)", bare, used));
  for (int i = 0; i < bare; ++i) {
    HostSession session(context.library());
    check.require(session.created() && recordProblems(*session.effect()).empty(),
                  textf("instance %d: no valid effect", i));
  }
  static constexpr float kRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
  for (int i = 0; i < used; ++i) {
    HostSession session(context.library());
    if (!check.require(session.created(), textf("instance %d: no effect", i))) continue;
    OutputScan scan;
    exercise(session, context.random.pick(std::span<const float>(kRates)), context.seed + static_cast<uint64_t>(i), scan);
    check.require(scan.clean(), textf("instance %d: %s", i, scan.firstFault().c_str()));
  }
}

// Two instances given the same calls must give the same output whatever a
// third instance is put through meanwhile: no state is shared.
void checkIndependentInstances(CategoryContext& context) {
  Check check(context.report, "instances alive at once stay independent");
  HostSession first(context.library());
  HostSession second(context.library());
  HostSession other(context.library());
  if (!first.created() || !second.created() || !other.created()) {
    check.fail("the entry point gave no effect");
    return;
  }
  for (HostSession* s : {&first, &second, &other}) s->resume(48000.0f, kBlock);
  AudioDrive driveFirst(first, kBlock), driveSecond(second, kBlock), driveOther(other, kBlock);
  InputGenerator inFirst(InputKind::kNoise, 48000.0, context.seed, 0);
  InputGenerator inSecond(InputKind::kNoise, 48000.0, context.seed, 0);
  InputGenerator inOther(InputKind::kSquare, 48000.0, context.seed, 0);
  OutputScan scanFirst, scanSecond, scanOther(kNoBound);
  const int blocks = context.scaled(20);
  for (int b = 0; b < blocks; ++b) {
    if (const auto program = randomIndex(context.random, other.numPrograms()))
      other.dispatch(effSetProgram, 0, *program);
    if (const auto index = randomIndex(context.random, other.numParams()))
      other.setParameter(*index, hostileValue(context.random));
    driveOther.processBlock(other, inOther, kBlock, scanOther);
    driveFirst.processBlock(first, inFirst, kBlock, scanFirst);
    other.dispatch(effMainsChanged, 0, b % 2);
    driveSecond.processBlock(second, inSecond, kBlock, scanSecond);
    bool same = true;
    for (int c = 0; c < driveFirst.outputs(); ++c)
      same = same && sameBits(driveFirst.output(c), driveSecond.output(c), kBlock);
    if (!check.require(same, textf("block %d differs between two identically driven instances", b)))
      break;
  }
  check.require(scanFirst.clean(), scanFirst.firstFault());
  for (HostSession* s : {&first, &second, &other})
    check.require(s->counters().foreignEffectCalls.load() == 0,
                  "an instance called the host with another instance's effect record");
}

void checkSetUpOrders(CategoryContext& context) {
  Check check(context.report, "suspend, resume, rate and block size changes in any order");
  HostSession session(context.library());
  if (!check.require(session.created(), "no effect")) return;
  AudioDrive drive(session, 4096);
  OutputScan scan;
  InputGenerator noise(InputKind::kNoise, 44100.0, context.seed, 0);
  // Resumed twice, suspended twice, processed after each change.
  session.resume(44100.0f, 512);
  session.resume(96000.0f, 64);
  drive.processSignal(session, noise, 2048, 64, scan);
  session.suspend();
  session.suspend();
  session.dispatch(effSetBlockSize, 0, 4096);
  session.dispatch(effSetSampleRate, 0, 0, nullptr, 22050.0f);
  session.dispatch(effMainsChanged, 0, 1);
  drive.processSignal(session, noise, 8192, 4096, scan);
  // Rate changed while resumed, without a suspend: some hosts do this.
  session.dispatch(effSetSampleRate, 0, 0, nullptr, 192000.0f);
  drive.processSignal(session, noise, 8192, 1000, scan);
  session.suspend();
  // A host that never resumes before processing.
  HostSession unresumed(context.library());
  if (unresumed.created()) drive.processSignal(unresumed, noise, 2048, 512, scan);
  check.require(scan.clean(), scan.firstFault());
}

void checkHostileSetUp(CategoryContext& context) {
  static constexpr float kRates[] = {0.0f,
                                     -44100.0f,
                                     std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity(),
                                     1.0f,
                                     1e-30f,
                                     1e9f};
  static constexpr VstIntPtr kBlockSizes[] = {0, -1, 0x7fffffff, VstIntPtr{1} << 40};
  Check check(context.report, "sample rates of 0, -44100, NaN, infinity, 1, 1e-30 and 1e9, block sizes of 0, -1 and huge");
  for (float rate : kRates) {
    for (VstIntPtr size : kBlockSizes) {
      HostSession session(context.library());
      if (!check.require(session.created(), "no effect")) return;
      session.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
      session.dispatch(effSetBlockSize, 0, size);
      session.dispatch(effMainsChanged, 0, 1);
      AudioDrive drive(session, kBlock);
      InputGenerator noise(InputKind::kNoise, 44100.0, context.seed, 0);
      OutputScan scan;
      drive.processSignal(session, noise, 4 * kBlock, kBlock, scan);
      check.require(scan.clean(), textf("rate %g, block size %lld: %s", static_cast<double>(rate),
                                        static_cast<long long>(size), scan.firstFault().c_str()));
      // Back to a sane set-up, the effect works again.
      session.resume(44100.0f, kBlock);
      OutputScan after;
      drive.processSignal(session, noise, 4 * kBlock, kBlock, after);
      check.require(after.clean(), textf("after rate %g, then 44100: %s", static_cast<double>(rate),
                                         after.firstFault().c_str()));
    }
  }
}

void checkAbruptClose(CategoryContext& context) {
  Check check(context.report, "closed right after creation, and while resumed");
  for (int i = 0; i < context.scaled(2); ++i) {
    HostSession fresh(context.library());
    check.require(fresh.created(), "no effect");
    HostSession resumed(context.library());
    if (!resumed.created()) continue;
    resumed.resume(44100.0f, kBlock);
    AudioDrive drive(resumed, kBlock);
    InputGenerator noise(InputKind::kNoise, 44100.0, context.seed, 0);
    OutputScan scan;
    drive.processSignal(resumed, noise, kBlock, kBlock, scan);
    resumed.close();
  }
}

}  // namespace

void runLifecycleChecks(CategoryContext& context) {
  // First, while nothing else holds the file open.
  checkColdLoads(context);
  checkVersionRefusal(context);
  checkWarmInstances(context);
  checkIndependentInstances(context);
  checkSetUpOrders(context);
  checkHostileSetUp(context);
  checkAbruptClose(context);
}
