// The validator's checks that apply to an LV2 plug-in: instances created and
// freed cold and warm, audio at every rate and block size, control values at
// random and beyond their ranges, and random MIDI and hostile time:Position
// objects. Every output sample is scanned for NaN, infinities and subnormals.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>

#include "hosts/lv2/lv2_bundle.h"
#include "hosts/lv2/lv2_instance.h"
#include "validator/category.h"
#include "validator/lv2_drive.h"

namespace {

constexpr std::array<double, 6> kRates = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
constexpr std::array<int, 8> kBlockSizes = {1, 32, 64, 100, 441, 512, 1024, 4096};
// Block length given to each instance made here. No run may use longer blocks; the largest entry
// of kBlockSizes just reaches it.
constexpr int kMaxBlock = 4096;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Drovanelle's outputs stay within its bound; other plug-ins' are only checked
// for finite, normal numbers.
void useOutputBoundOf(const Lv2Bundle& bundle) {
  // The choice holds for the scans built afterwards without an argument, so each of the run
  // functions below makes it before its first check.
  useOutputBoundOfLv2(lilv_node_as_uri(lilv_plugin_get_uri(bundle.plugin())));
}

std::function<int()> fixedBlocks(int size) {
  return [size] { return size; };
}

// Keeps a reference to random, which must therefore outlive the run. The lower limit of 1 matters
// to the event callbacks, which draw positions up to frames - 1.
std::function<int()> randomBlocks(RandomSource& random, int largest) {
  return [&random, largest] { return random.between(1, largest); };
}

void requireClean(Check& check, const OutputScan& scan, const std::string& where) {
  check.require(scan.clean(), where + ": " + scan.firstFault());
}

// The plug-in instantiated, or a failed check saying it was not.
std::unique_ptr<Lv2Instance> created(Check& check, const Lv2Bundle& bundle, double rate) {
  // Callers get the instance already activated and must test for null, since a failed creation is
  // recorded in check and does not stop the caller.
  auto instance = std::make_unique<Lv2Instance>(bundle, rate, kMaxBlock);
  if (!check.require(instance->created(), textf("no instance at %.0f Hz", rate))) return nullptr;
  instance->activate();
  return instance;
}

void setToDefaults(Lv2Instance& instance) {
  const std::vector<Lv2ControlPort>& controls = instance.controlInputs();
  for (std::size_t i = 0; i < controls.size(); ++i) instance.setControl(i, controls[i].defaultValue);
}

}  // namespace

// Each block below has its own Check and instances, which are gone before the next block starts.
// The bundle is shared by them and, being declared first, destroyed after them.
void runLv2LifecycleChecks(CategoryContext& context) {
  context.report.progress("reading the bundle");
  const Lv2Bundle bundle(context.pluginPath(), context.pluginUri());
  useOutputBoundOf(bundle);
  RandomSource& random = context.random;
  {
    Check check(context.report, "cold: the first instance is created, runs and is freed");
    context.report.progress("instantiating cold");
    if (auto instance = created(check, bundle, 44100.0)) {
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
      Lv2Drive(*instance, 512).run(input, 44100, fixedBlocks(512), scan);
      requireClean(check, scan, "first instance");
      instance->deactivate();
    }
  }
  {
    Check check(context.report, "warm: instances created, run and freed again and again");
    for (int i = 0; i < context.scaled(6); ++i) {
      // Walks through the rates in order and starts over: i = 0 runs at 22050 Hz, i = 5 at 192000
      // Hz and i = 6, if the loop gets there, at 22050 Hz again.
      const double rate = kRates[static_cast<std::size_t>(i) % kRates.size()];
      context.report.progress(textf("instance %d at %.0f Hz", i + 1, rate));
      if (auto instance = created(check, bundle, rate)) {
        OutputScan scan;
        InputGenerator input(InputKind::kNoise, rate, random.next(), 4096);
        Lv2Drive(*instance, 256).run(input, 4096, fixedBlocks(256), scan);
        requireClean(check, scan, textf("instance %d", i + 1));
      }
    }
  }
  {
    Check check(context.report, "two instances fed alike give the same output");
    context.report.progress("two instances side by side");
    // Both are alive before either runs, and the first finishes its whole run before the second
    // starts, so state shared between them can show as a difference.
    auto first = created(check, bundle, 48000.0);
    auto second = created(check, bundle, 48000.0);
    if (first && second) {
      Lv2Drive a(*first, 512);
      Lv2Drive b(*second, 512);
      a.record(true);
      b.record(true);
      OutputScan scanA;
      OutputScan scanB;
      // Same kind, rate and seed, but a generator for each drive, so that neither run uses up the
      // other's signal.
      InputGenerator inputA(InputKind::kRepeatedBursts, 48000.0, context.seed, 96000);
      InputGenerator inputB(InputKind::kRepeatedBursts, 48000.0, context.seed, 96000);
      a.run(inputA, 96000, fixedBlocks(512), scanA);
      b.run(inputB, 96000, fixedBlocks(512), scanB);
      requireClean(check, scanA, "first");
      check.require(a.recorded() == b.recorded(), "the outputs differ");
    }
  }
  {
    Check check(context.report, "deactivate and activate between runs");
    context.report.progress("activation cycles");
    if (auto instance = created(check, bundle, 44100.0)) {
      Lv2Drive drive(*instance, 512);
      OutputScan scan;
      InputGenerator input(InputKind::kNoise, 44100.0, context.seed, 1 << 20);
      for (int cycle = 0; cycle < context.scaled(4); ++cycle) {
        drive.run(input, 2048, randomBlocks(random, 512), scan);
        instance->deactivate();
        instance->activate();
      }
      requireClean(check, scan, "after reactivation");
    }
  }
  {
    Check check(context.report, "without the features it requires, instantiation fails cleanly");
    context.report.progress("instantiating without features");
    // lilv hands this collection to the caller, so it is freed as soon as the count is known.
    LilvNodes* required = lilv_plugin_get_required_features(bundle.plugin());
    const bool requiresSome = lilv_nodes_size(required) > 0;
    lilv_nodes_free(required);
    Lv2Instance bare(bundle, 44100.0, kMaxBlock, false);
    // LV2 has a plug-in refuse instantiation when a feature it requires is missing, so here no
    // instance is the passing result.
    if (requiresSome) {
      check.require(!bare.created(), "it gave an instance without the features it requires");
    } else if (bare.created()) {
      // bare was not made by created, which activates, so it has to be activated here before it
      // runs.
      bare.activate();
      OutputScan scan;
      InputGenerator input(InputKind::kNoise, 44100.0, context.seed, 4096);
      Lv2Drive(bare, 512).run(input, 4096, fixedBlocks(512), scan);
      requireClean(check, scan, "without features");
    }
    check.note(requiresSome ? "refused, as it must" : "requires nothing");
  }
  {
    Check check(context.report, "several instances at once, run in turn");
    context.report.progress("four instances at once");
    // Declared before drives, so that the drives, which are built on references to the instances,
    // are destroyed first. The unique_ptr elements keep each instance at its address while the
    // vector grows.
    std::vector<std::unique_ptr<Lv2Instance>> instances;
    for (int i = 0; i < 4; ++i)
      if (auto instance = created(check, bundle, 44100.0)) instances.push_back(std::move(instance));
    std::vector<std::unique_ptr<Lv2Drive>> drives;
    for (auto& instance : instances) drives.push_back(std::make_unique<Lv2Drive>(*instance, 128));
    OutputScan scan;
    InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.seed, 1 << 20);
    // Changing the instance after every 128 frames gives state kept outside an instance the chance
    // to disturb the next one.
    for (int round = 0; round < context.scaled(20); ++round)
      for (auto& drive : drives) drive->run(input, 128, fixedBlocks(128), scan);
    requireClean(check, scan, "interleaved instances");
  }
}

// Goes through 6 rates times 8 block sizes, with a new instance for each of the 48 pairs, and then
// compares in-place processing with processing in separate buffers.
void runLv2AudioChecks(CategoryContext& context) {
  context.report.progress("reading the bundle");
  const Lv2Bundle bundle(context.pluginPath(), context.pluginUri());
  useOutputBoundOf(bundle);
  for (std::size_t r = 0; r < kRates.size(); ++r) {
    const double rate = kRates[r];
    Check check(context.report, textf("%.0f Hz: every block size and input, finite output", rate));
    for (std::size_t b = 0; b < kBlockSizes.size(); ++b) {
      const int block = kBlockSizes[b];
      context.report.progress(textf("%.0f Hz, blocks of %d", rate, block));
      auto instance = created(check, bundle, rate);
      if (!instance) continue;
      Lv2Drive drive(*instance, block);
      // More strictness means more kinds per instance: strictness 5 asks for 7, cut down to the
      // number of kinds there are.
      const int kinds = std::min<int>(static_cast<int>(kAllInputKinds.size()), 2 + context.strictness);
      for (int k = 0; k < kinds; ++k) {
        // Starting at r + b lets neighbouring pairs begin with different kinds even when only a
        // few are run: for r = 1 and b = 2 the indices before the remainder are 3, 4, 5 and so on.
        const InputKind kind = kAllInputKinds[(r + b + static_cast<std::size_t>(k)) % kAllInputKinds.size()];
        // A twentieth of a second, cut to whole frames: 1102 at 22050 Hz and 9600 at 192000 Hz. At
        // the lowest rate that is less than one block of 4096.
        const auto frames = static_cast<int64_t>(rate * 0.05);
        OutputScan scan;
        InputGenerator input(kind, rate, context.random.next(), frames);
        drive.run(input, frames, fixedBlocks(block), scan);
        requireClean(check, scan, textf("blocks of %d, %s input", block, inputName(kind)));
      }
    }
  }
  Check check(context.report, "an input buffer handed as the output buffer gives the same output");
  const LilvNode* inPlaceBroken = bundle.node(LV2_CORE__inPlaceBroken);
  // Such a plug-in does not support one buffer as both input and output, so the check ends with a
  // note and not as a failure.
  if (lilv_plugin_has_feature(bundle.plugin(), inPlaceBroken)) {
    check.note("the plug-in declares lv2:inPlaceBroken");
    return;
  }
  context.report.progress("processing in place");
  auto separate = created(check, bundle, 44100.0);
  auto inPlace = created(check, bundle, 44100.0);
  if (!separate || !inPlace) return;
  Lv2Drive a(*separate, 512);
  Lv2Drive b(*inPlace, 512);
  a.record(true);
  b.record(true);
  OutputScan scan;
  InputGenerator inputA(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
  InputGenerator inputB(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
  a.run(inputA, 44100, fixedBlocks(512), scan);
  b.run(inputB, 44100, fixedBlocks(512), scan, {}, true);
  check.require(a.recorded() == b.recorded(), "in-place output differs");
}

void runLv2ParameterChecks(CategoryContext& context) {
  context.report.progress("reading the bundle");
  const Lv2Bundle bundle(context.pluginPath(), context.pluginUri());
  useOutputBoundOf(bundle);
  RandomSource& random = context.random;
  const double rate = 48000.0;
  {
    Check check(context.report, "control values at random within their ranges, between runs");
    auto instance = created(check, bundle, rate);
    if (instance && !instance->controlInputs().empty()) {
      const std::vector<Lv2ControlPort>& controls = instance->controlInputs();
      Lv2Drive drive(*instance, 1024);
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, rate, context.seed, 1 << 30);
      context.report.progress("random control values");
      // One second of audio per step of strictness, so 240000 frames at strictness 5. The callback
      // runs for each block and changes at most one control, in about three blocks of ten.
      drive.run(input, static_cast<int64_t>(rate) * context.strictness, randomBlocks(random, 1024),
                scan, [&](int64_t, int) {
                  if (!random.chance(0.3)) return;
                  const std::size_t c = random.below(controls.size());
                  const Lv2ControlPort& port = controls[c];
                  // A uniform draw would hardly ever land exactly on a scale point, so half of the
                  // draws for ports that have them pick one.
                  const bool toPoint = !port.scalePoints.empty() && random.chance(0.5);
                  instance->setControl(
                      c, toPoint ? port.scalePoints[random.below(port.scalePoints.size())].first
                                 : random.uniform(port.minimum, port.maximum));
                });
      requireClean(check, scan, "random values");
      // Follows on from the state the random run left, with all controls pushed to the same end at
      // once. Each end has its own scan, so a fault is reported with the end it belongs to.
      for (int end = 0; end < 2; ++end) {
        context.report.progress(end == 0 ? "every control at its minimum" : "every control at its maximum");
        for (std::size_t c = 0; c < controls.size(); ++c)
          instance->setControl(c, end == 0 ? controls[c].minimum : controls[c].maximum);
        OutputScan endScan;
        drive.run(input, static_cast<int64_t>(rate / 4), fixedBlocks(512), endScan);
        requireClean(check, endScan, end == 0 ? "at the minima" : "at the maxima");
      }
    }
  }
  {
    Check check(context.report,
                "control values beyond their ranges keep the output finite, and it recovers");
    auto instance = created(check, bundle, rate);
    if (instance && !instance->controlInputs().empty()) {
      const std::vector<Lv2ControlPort>& controls = instance->controlInputs();
      std::vector<float> hostile = {-1.0f, 2.0f, -1e6f, 1e6f, 1e30f, -1e30f};
      // NaN and the infinities join only from strictness 3 on.
      if (context.strictness >= 3) hostile.insert(hostile.end(), {kNaN, kInfinity, -kInfinity});
      Lv2Drive drive(*instance, 512);
      InputGenerator input(InputKind::kRepeatedBursts, rate, context.seed, 1 << 30);
      // Values out of range may drive the output beyond the usual bound, so only finite, normal
      // samples are asked for.
      OutputScan scan(kNoBound);
      context.report.progress("values beyond the ranges");
      const int rounds = context.scaled(10);
      for (int round = 0; round < rounds; ++round) {
        // The three draws may hit the same control, where the last value stands. Nothing is reset
        // between rounds, so hostile values pile up over the controls.
        for (int k = 0; k < 3; ++k)
          instance->setControl(random.below(controls.size()), hostile[random.below(hostile.size())]);
        drive.run(input, 2048, randomBlocks(random, 512), scan);
      }
      requireClean(check, scan, "beyond the ranges");
      // Smoothed settings may have wandered off as far as they can move in the
      // hostile run; they need as long again, and a little more, to come back.
      context.report.progress("back at the defaults");
      setToDefaults(*instance);
      OutputScan settling(kNoBound);
      // The hostile run took 2048 * rounds frames; half a second is added. With 10 rounds that is
      // 20480 + 24000 = 44480 frames.
      drive.run(input, 2048 * rounds + static_cast<int64_t>(rate / 2), fixedBlocks(512), settling);
      requireClean(check, settling, "settling at the defaults");
      // A new scan with the chosen bound again, over one second: by now the output has to be back
      // to normal.
      OutputScan recovered;
      drive.run(input, static_cast<int64_t>(rate), fixedBlocks(512), recovered);
      requireClean(check, recovered, "back at the defaults");
    }
  }
}

// The callbacks put events into the block about to run, so their positions must lie from 0 to
// frames - 1. A plug-in without an atom input gets a note and no failure in the first two checks.
void runLv2EventChecks(CategoryContext& context) {
  context.report.progress("reading the bundle");
  const Lv2Bundle bundle(context.pluginPath(), context.pluginUri());
  useOutputBoundOf(bundle);
  RandomSource& random = context.random;
  const double rate = 44100.0;
  {
    Check check(context.report, "random MIDI events at random frames");
    auto instance = created(check, bundle, rate);
    if (instance && !instance->hasEventInput()) check.note("no atom input");
    if (instance && instance->hasEventInput()) {
      // Whatever switches MIDI on: every control named for it at its maximum.
      const std::vector<Lv2ControlPort>& controls = instance->controlInputs();
      // rfind with position 0 tests only for a prefix, and case counts: midi_in would match,
      // use_midi would not.
      for (std::size_t c = 0; c < controls.size(); ++c)
        if (controls[c].symbol.rfind("midi", 0) == 0) instance->setControl(c, controls[c].maximum);
      Lv2Drive drive(*instance, 1024);
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, rate, context.seed, 1 << 30);
      context.report.progress("MIDI fuzz");
      drive.run(input, static_cast<int64_t>(rate) * context.strictness, randomBlocks(random, 1024),
                scan, [&](int64_t start, int frames) {
                  // The output of the run before this one.
                  if (start > 0 && instance->hasMessageOutput() && !instance->outputSequenceValid())
                    check.fail(textf("the atom output before frame %lld is no valid sequence",
                                     static_cast<long long>(start)));
                  const int count = random.between(0, 6);
                  int64_t frame = 0;
                  for (int e = 0; e < count; ++e) {
                    // The position never goes down, as an atom sequence must be in time order.
                    // With 100 frames each step is at most 25, and 90 + 25 is held at 99; blocks
                    // under 4 frames put every event at frame 0.
                    frame = std::min<int64_t>(frames - 1, frame + random.between(0, frames / 4));
                    // Random bytes with, four times in five, the top bit of the first one forced
                    // on, which makes it a status byte: 0x35 becomes 0xB5. The other two may have
                    // their top bit set as well, which valid MIDI data bytes do not.
                    uint8_t bytes[3] = {static_cast<uint8_t>(random.below(256)),
                                        static_cast<uint8_t>(random.below(256)),
                                        static_cast<uint8_t>(random.below(256))};
                    // Mostly channel messages, the rest whatever comes.
                    if (random.chance(0.8)) bytes[0] = static_cast<uint8_t>(0x80 | (bytes[0] & 0x7F));
                    // The length is drawn apart from the status byte, so messages may be cut short
                    // or too long.
                    instance->addMidi(frame, bytes, static_cast<uint32_t>(random.between(1, 3)));
                  }
                });
      requireClean(check, scan, "MIDI fuzz");
    }
  }
  {
    Check check(context.report, "hostile and partial time:Position objects");
    auto instance = created(check, bundle, rate);
    if (instance && !instance->hasEventInput()) check.note("no atom input");
    if (instance && instance->hasEventInput()) {
      const std::vector<Lv2ControlPort>& controls = instance->controlInputs();
      const std::array<int64_t, 5> bars = {0, 1, -5, 1000000000000LL,
                                           std::numeric_limits<int64_t>::max()};
      const std::array<double, 7> beats = {0.0, 0.5, -3.0, 1e30, 3.9999999, kNaN, kInfinity};
      const std::array<float, 6> beatsPerBar = {4.0f, 0.0f, -1.0f, 1e9f, 0.001f, kNaN};
      const std::array<int32_t, 5> units = {4, 8, 0, -4, 1 << 30};
      const std::array<float, 7> tempos = {120.0f, 0.0f, -60.0f, 1e9f, 0.001f, kNaN, kInfinity};
      const std::array<float, 5> speeds = {1.0f, 0.0f, -1.0f, 1e6f, kNaN};
      Lv2Drive drive(*instance, 1024);
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, rate, context.seed, 1 << 30);
      context.report.progress("time:Position fuzz");
      drive.run(input, static_cast<int64_t>(rate) * context.strictness, randomBlocks(random, 1024),
                scan, [&](int64_t, int frames) {
                  // Switches to positions that use the host time, now and then.
                  if (!controls.empty() && random.chance(0.1)) {
                    const std::size_t c = random.below(controls.size());
                    if (!controls[c].scalePoints.empty())
                      instance->setControl(c, controls[c].scalePoints[random.below(
                                                  controls[c].scalePoints.size())].first);
                  }
                  if (!random.chance(0.5)) return;
                  Lv2TimePosition p;
                  // Each field is left out one time in five on its own, so about 26 of 100
                  // positions carry all six (0.8 to the sixth power) and the others are partial.
                  if (random.chance(0.8)) p.bar = bars[random.below(bars.size())];
                  if (random.chance(0.8)) p.barBeat = beats[random.below(beats.size())];
                  if (random.chance(0.8)) p.beatsPerBar = beatsPerBar[random.below(beatsPerBar.size())];
                  if (random.chance(0.8)) p.beatUnit = units[random.below(units.size())];
                  if (random.chance(0.8)) p.beatsPerMinute = tempos[random.below(tempos.size())];
                  if (random.chance(0.8)) p.speed = speeds[random.below(speeds.size())];
                  instance->addPosition(random.between(0, frames - 1), p);
                });
      requireClean(check, scan, "time fuzz");
    }
  }
  {
    Check check(context.report, "unknown objects, empty sequences and unconnected atom ports");
    auto instance = created(check, bundle, rate);
    if (instance) {
      Lv2Drive drive(*instance, 512);
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, rate, context.seed, 1 << 30);
      // A URI of the validator's own, so the plug-in should have no use for objects of this type.
      const LV2_URID unknown = instance->urids().map("urn:drovanelle-validate:nothing-known");
      context.report.progress("unknown objects");
      drive.run(input, 22050, randomBlocks(random, 512), scan,
                [&](int64_t, int frames) { instance->addObject(random.between(0, frames - 1), unknown); });
      context.report.progress("empty sequences");
      drive.run(input, 22050, randomBlocks(random, 512), scan);
      context.report.progress("no atom ports");
      // Comes last because nothing connects the ports again for this instance.
      instance->connectAtomPorts(false, false);
      drive.run(input, 22050, randomBlocks(random, 512), scan);
      // One scan covers the three runs; the progress texts tell them apart when the process dies.
      requireClean(check, scan, "events");
    }
  }
}
