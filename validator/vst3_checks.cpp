// The validator's checks that apply to a VST 3 plug-in, through the host
// support as a host drives one: instances made and released cold and warm,
// activation cycles, audio at every rate and block size, in place; every
// parameter's texts, values at random offsets and beyond their range,
// programs, state saved and restored, broken state; random MIDI and calls of
// no frames between blocks. Every output sample is scanned for NaN,
// infinities and subnormals.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "hosts/vst3/vst3_host_error.h"
#include "hosts/vst3/vst3_instance.h"
#include "hosts/vst3/vst3_module.h"
#include "validator/category.h"
#include "validator/vst3_drive.h"

namespace {

// Indexed modulo its size in the warm check, so a seventh instance runs at 22050 Hz again. The
// audio checks also use the index to choose which input comes first.
constexpr std::array<double, 6> kRates = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
// 100 and 441 are no powers of two, so a plug-in that assumes such sizes meets others too.
constexpr std::array<int, 8> kBlockSizes = {1, 32, 64, 100, 441, 512, 1024, 4096};
constexpr int kMaxBlock = 4096;

std::function<int()> fixedBlocks(int size) {
  return [size] { return size; };
}

// Holds a reference, so the source must outlive the returned function. Hooks that draw from the
// same source take turns with it: the drive draws the block size first, then calls the hook, and a
// changed order changes what a seed reproduces.
std::function<int()> randomBlocks(RandomSource& random, int largest) {
  return [&random, largest] { return random.between(1, largest); };
}

// A scan gathers faults over all the runs it is passed to, so one call after a loop covers the
// whole loop.
void requireClean(Check& check, const OutputScan& scan, const std::string& where) {
  check.require(scan.clean(), where + ": " + scan.firstFault());
}

// The module, or a failed check saying why there is none.
std::unique_ptr<Vst3Module> loaded(CategoryContext& context) {
  // Loading is a check of its own, so a failure is reported here and the callers just return on
  // null.
  Check check(context.report, "the module loads through its entry points and has an effect");
  try {
    auto module = std::make_unique<Vst3Module>(context.pluginPath());
    const Vst3ClassInfo* effect = module->firstAudioEffect();
    if (!check.require(effect != nullptr, "the factory offers no audio effect class")) return nullptr;
    // The class's own vendor comes first. Where it is empty, the vendor of the factory stands in.
    useOutputBoundOfVst3(effect->name, effect->vendor.empty() ? module->factoryInfo().vendor : effect->vendor);
    check.note(effect->name + " (" + effect->subCategories + ")");
    return module;
  } catch (const Vst3HostError& error) {
    check.fail(error.what());
    return nullptr;
  }
}

// An instance set up and processing, or a failed check.
std::unique_ptr<Vst3Instance> prepared(Check& check, Vst3Module& module, double rate, int block) {
  // The instance is made from a reference to the module. The callers declare the module first, so
  // it is destroyed after the instances made from it.
  auto instance = std::make_unique<Vst3Instance>(module);
  // Creation is judged before prepare is called, so a failed creation is reported with its own
  // reason and not as a refused set-up.
  if (!check.require(instance->created(), instance->creationProblem())) return nullptr;
  const vst3::tresult result = instance->prepare(rate, block);
  if (!check.require(result == vst3::kResultOk,
                     textf("set-up at %.0f Hz, blocks of %d refused (%d)", rate, block, result)))
    return nullptr;
  return instance;
}

// The parameters a host lets a user move.
std::vector<Vst3ParameterInfo> automatable(const Vst3Instance& instance) {
  std::vector<Vst3ParameterInfo> found;
  for (int32_t i = 0; i < instance.parameterCount(); ++i) {
    const std::optional<Vst3ParameterInfo> info = instance.parameterInfo(i);
    // An index that yields no info is passed over, as is a parameter without the automation flag.
    // The result may be empty, which callers that pick from it must allow for.
    if (info && (info->flags & vst3::ParameterInfo::kCanAutomate) != 0) found.push_back(*info);
  }
  return found;
}

}  // namespace

// The instances live in inner scopes, so those of one check are released before the next check
// begins, while the module stays loaded through all of them.
void runVst3LifecycleChecks(CategoryContext& context) {
  context.report.progress("loading the module");
  const std::unique_ptr<Vst3Module> module = loaded(context);
  if (!module) return;
  {
    Check check(context.report, "cold: the first instance is set up, runs and is released");
    if (auto instance = prepared(check, *module, 44100.0, 512)) {
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
      // One second of signal: 86 blocks of 512 make 44032 frames, and a last block of 68 completes
      // the 44100.
      check.require(Vst3Drive(*instance, 512).run(input, 44100, fixedBlocks(512), scan),
                    "process refused a block");
      requireClean(check, scan, "first instance");
    }
  }
  {
    Check check(context.report, "warm: instances made, run and released again and again");
    for (int i = 0; i < context.scaled(6); ++i) {
      const double rate = kRates[static_cast<std::size_t>(i) % kRates.size()];
      context.report.progress(textf("instance %d at %.0f Hz", i + 1, rate));
      // The instance dies at the end of the if, so the next one is made in a module that has
      // already released its predecessors.
      if (auto instance = prepared(check, *module, rate, 256)) {
        OutputScan scan;
        InputGenerator input(InputKind::kNoise, rate, context.random.next(), 4096);
        Vst3Drive(*instance, 256).run(input, 4096, fixedBlocks(256), scan);
        requireClean(check, scan, textf("instance %d", i + 1));
      }
    }
  }
  {
    Check check(context.report, "two instances fed alike give the same output");
    // Both instances exist before either runs, so state they share through the module can show up
    // as a difference.
    auto first = prepared(check, *module, 48000.0, 512);
    auto second = prepared(check, *module, 48000.0, 512);
    if (first && second) {
      Vst3Drive a(*first, 512);
      Vst3Drive b(*second, 512);
      a.record(true);
      b.record(true);
      OutputScan scan;
      // Running a generator uses it up, so each instance gets its own, built from the same kind,
      // rate, seed and length.
      InputGenerator inputA(InputKind::kRepeatedBursts, 48000.0, context.seed, 96000);
      InputGenerator inputB(InputKind::kRepeatedBursts, 48000.0, context.seed, 96000);
      a.run(inputA, 96000, fixedBlocks(512), scan);
      b.run(inputB, 96000, fixedBlocks(512), scan);
      requireClean(check, scan, "first");
      // An exact comparison of samples and length, without tolerance. Both runs use blocks of 512,
      // because the recording is laid out block by block and other sizes would order the same
      // samples differently.
      check.require(a.recorded() == b.recorded(), "the outputs differ");
    }
  }
  {
    Check check(context.report, "processing stopped, deactivated and set up again between runs");
    if (auto instance = prepared(check, *module, 44100.0, 512)) {
      Vst3Drive drive(*instance, 512);
      OutputScan scan;
      InputGenerator input(InputKind::kNoise, 44100.0, context.seed, 1 << 20);
      // The drive is kept through the cycles: its buffers depend on the largest block, which stays
      // 512, and not on the rate.
      for (int cycle = 0; cycle < context.scaled(4); ++cycle) {
        drive.run(input, 2048, randomBlocks(context.random, 512), scan);
        instance->suspend();
        // The instance starts at 44100 Hz, cycle 0 moves it to 96000 and cycle 1 back to 44100, so
        // the rate really changes at each new set-up.
        check.require(instance->prepare(cycle % 2 == 0 ? 96000.0 : 44100.0, 512) == vst3::kResultOk,
                      textf("set-up refused in cycle %d", cycle + 1));
      }
      requireClean(check, scan, "after the cycles");
    }
  }
}

void runVst3AudioChecks(CategoryContext& context) {
  const std::unique_ptr<Vst3Module> module = loaded(context);
  if (!module) return;
  for (std::size_t r = 0; r < kRates.size(); ++r) {
    const double rate = kRates[r];
    Check check(context.report, textf("%.0f Hz: every block size and input, finite output", rate));
    for (std::size_t b = 0; b < kBlockSizes.size(); ++b) {
      const int block = kBlockSizes[b];
      context.report.progress(textf("%.0f Hz, blocks of %d", rate, block));
      // A fresh instance for each pair of rate and block size, 48 in all when none is refused. A
      // refusal is recorded by prepared, and the loop goes on with the next size.
      auto instance = prepared(check, *module, rate, block);
      if (!instance) continue;
      Vst3Drive drive(*instance, block);
      // Strictness 1 gives three kinds of input per block size, and higher values add more until
      // the list is used up.
      const int kinds = std::min<int>(static_cast<int>(kAllInputKinds.size()), 2 + context.strictness);
      for (int k = 0; k < kinds; ++k) {
        // The first kind moves on with the rate and the block size, so a low strictness still
        // spreads the kinds over the combinations: r = 1, b = 2 starts three places into the list,
        // wrapping at its end.
        const InputKind kind = kAllInputKinds[(r + b + static_cast<std::size_t>(k)) % kAllInputKinds.size()];
        // A twentieth of a second, rounded down: 1102 frames at 22050 Hz, where a block of 4096 is
        // cut to one call of 1102, and 9600 at 192000 Hz.
        const auto frames = static_cast<int64_t>(rate * 0.05);
        // A new scan for each kind lets the message name the input at fault. The instance is not
        // reset, so what it still holds from the previous kind runs into this one.
        OutputScan scan;
        InputGenerator input(kind, rate, context.random.next(), frames);
        drive.run(input, frames, fixedBlocks(block), scan);
        requireClean(check, scan, textf("blocks of %d, %s input", block, inputName(kind)));
      }
    }
  }
  // The same comparison as between two instances fed alike, with the second run in place. A
  // plug-in whose instances differ by themselves therefore fails here as well.
  Check check(context.report, "an input buffer handed as the output buffer gives the same output");
  auto separate = prepared(check, *module, 44100.0, 512);
  auto inPlace = prepared(check, *module, 44100.0, 512);
  if (!separate || !inPlace) return;
  Vst3Drive a(*separate, 512);
  Vst3Drive b(*inPlace, 512);
  a.record(true);
  b.record(true);
  OutputScan scan;
  InputGenerator inputA(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
  InputGenerator inputB(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
  a.run(inputA, 44100, fixedBlocks(512), scan);
  b.run(inputB, 44100, fixedBlocks(512), scan, {}, true);
  check.require(a.recorded() == b.recorded(), "processing in place changes the output");
}

void runVst3ParameterChecks(CategoryContext& context) {
  const std::unique_ptr<Vst3Module> module = loaded(context);
  if (!module) return;
  {
    Check check(context.report, "every parameter's text reads back as the value it shows");
    // Created but not prepared: the texts are asked for without any set-up for processing.
    Vst3Instance instance(*module);
    if (check.require(instance.created(), instance.creationProblem())) {
      for (const Vst3ParameterInfo& info : automatable(instance)) {
        // A stepped parameter is tried at each of its positions, so stepCount 3 gives 0, 1/3, 2/3
        // and 1. A continuous one has stepCount 0 and is tried at nine values, 0.125 apart.
        const int steps = info.stepCount > 0 ? info.stepCount : 8;
        for (int s = 0; s <= steps; ++s) {
          const double value = static_cast<double>(s) / steps;
          const std::string text = instance.parameterText(info.id, value);
          if (!check.require(!text.empty(), textf("%s has no text for %.3f", info.title.c_str(), value)))
            continue;
          const std::optional<double> back = instance.parameterFromText(info.id, text);
          // A text that can't be turned back into a value is no failure here; only a wrong reading
          // is.
          if (!back) continue;
          // Texts are compared, not values, because a text may round: the value read back can
          // differ slightly and still be right if it shows the same text.
          check.require(instance.parameterText(info.id, *back) == text,
                        info.title + ": \"" + text + "\" reads back as \"" +
                            instance.parameterText(info.id, *back) + "\"");
        }
      }
    }
  }
  {
    Check check(context.report, "values at random offsets, at their ends and beyond, while running");
    if (auto instance = prepared(check, *module, 44100.0, 512)) {
      const std::vector<Vst3ParameterInfo> parameters = automatable(*instance);
      Vst3Drive drive(*instance, 512);
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.seed, 1 << 20);
      RandomSource& random = context.random;
      // One second of audio per step of strictness, so 5 gives 220500 frames. The hook queues its
      // changes on the instance just before the drive processes that block.
      drive.run(input, 44100 * context.strictness, randomBlocks(random, 512), scan,
                [&](int64_t, int frames) {
                  // The test for an empty list also guards the index below, whose upper bound
                  // would otherwise be -1.
                  for (int n = random.between(0, 6); n > 0 && !parameters.empty(); --n) {
                    const Vst3ParameterInfo& info =
                        parameters[static_cast<std::size_t>(random.between(0, static_cast<int>(parameters.size()) - 1))];
                    const int pick = random.between(0, 9);
                    // Picks 0 and 1 go outside the normalised range of 0 to 1, pick 2 hits its
                    // upper end, and the rest take thousandths within it.
                    const double value = pick == 0 ? -0.5 : pick == 1 ? 1.5 : pick == 2 ? 1.0
                                                                                 : random.between(0, 1000) / 1000.0;
                    // The offset stays below the length of this block, which may be as short as
                    // one frame.
                    instance->inputChanges().add(info.id, random.between(0, frames - 1), value);
                  }
                });
      requireClean(check, scan, "random changes");
    }
  }
  {
    Check check(context.report, "every program of every program list, chosen while running");
    if (auto instance = prepared(check, *module, 44100.0, 256)) {
      vst3::ParamID programChange = vst3::kNoParamId;
      for (int32_t i = 0; i < instance->parameterCount(); ++i)
        if (const auto info = instance->parameterInfo(i); info && (info->flags & vst3::ParameterInfo::kIsProgramChange))
          programChange = info->id;
      const std::vector<Vst3ProgramList> lists = instance->programLists();
      const std::size_t programs = lists.empty() ? 0 : lists.front().programNames.size();
      Vst3Drive drive(*instance, 256);
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.seed, 1 << 20);
      for (std::size_t p = 0; programChange != vst3::kNoParamId && p < programs; ++p) {
        // Spreads the programs evenly over 0 to 1: five of them give 0, 0.25, 0.5, 0.75 and 1. A
        // single program takes 0, which avoids dividing by zero.
        const double value = programs > 1 ? static_cast<double>(p) / static_cast<double>(programs - 1) : 0.0;
        instance->setParameter(programChange, value);
        // The value goes both through setParameter and into the queue for processing, at the first
        // frame of the 4096 that follow.
        instance->inputChanges().add(programChange, 0, value);
        drive.run(input, 4096, fixedBlocks(256), scan);
      }
      requireClean(check, scan, "programs");
      check.note(programChange == vst3::kNoParamId ? "no program-change parameter"
                                                   : textf("%zu programs", programs));
    }
  }
  {
    Check check(context.report, "state saved and restored into a new instance is the same state");
    if (auto first = prepared(check, *module, 44100.0, 512)) {
      for (const Vst3ParameterInfo& info : automatable(*first)) {
        const double value = context.random.between(0, 1000) / 1000.0;
        first->setParameter(info.id, value);
        first->inputChanges().add(info.id, 0, value);
      }
      // A call of no frames delivers the queued changes to the processor. Without it the state
      // read next could still hold the old values.
      first->process(nullptr, nullptr, 0);
      const auto state = first->componentState();
      if (check.require(state.has_value(), "the component gives no state")) {
        // The second instance gets the state without having been prepared, so a component must
        // accept state before its set-up.
        Vst3Instance second(*module);
        check.require(second.setComponentState(*state) == vst3::kResultOk, "its own state is refused");
        // Compares the saved bytes, so a component has to write the same state the same way each
        // time.
        check.require(second.componentState() == state, "the restored state differs");
      }
    }
  }
  {
    Check check(context.report, "broken state is refused or taken without harm");
    if (auto instance = prepared(check, *module, 44100.0, 512)) {
      const auto state = instance->componentState();
      // A component that gives no state is still tested, with 64 bytes to damage.
      std::vector<uint8_t> broken = state.value_or(std::vector<uint8_t>(64, 0));
      OutputScan scan;
      InputGenerator input(InputKind::kNoise, 44100.0, context.seed, 1 << 20);
      Vst3Drive drive(*instance, 512);
      for (int round = 0; round < context.scaled(8); ++round) {
        // Each round damages a new copy, so the harm doesn't add up. The copy is cut to a random
        // length, which may be zero, and then about one byte in ten is replaced.
        std::vector<uint8_t> garbage = broken;
        garbage.resize(static_cast<std::size_t>(context.random.between(0, static_cast<int>(broken.size()))));
        for (uint8_t& byte : garbage)
          if (context.random.between(0, 9) == 0) byte = static_cast<uint8_t>(context.random.between(0, 255));
        // The result is not looked at, since refusing and accepting are both allowed. What counts
        // is that the 2048 frames after it come out finite.
        instance->setComponentState(garbage);
        drive.run(input, 2048, fixedBlocks(512), scan);
      }
      requireClean(check, scan, "after broken state");
    }
  }
}

void runVst3EventChecks(CategoryContext& context) {
  const std::unique_ptr<Vst3Module> module = loaded(context);
  if (!module) return;
  Check check(context.report, "random MIDI at random offsets, calls of no frames between blocks");
  auto instance = prepared(check, *module, 44100.0, 512);
  if (!instance) return;
  Vst3Drive drive(*instance, 512);
  OutputScan scan;
  InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.seed, 1 << 20);
  RandomSource& random = context.random;
  static constexpr uint8_t kStatuses[] = {0x80, 0x90, 0xA0, 0xB0, 0xD0, 0xE0};
  drive.run(input, 44100 * context.strictness, randomBlocks(random, 512), scan,
            [&](int64_t, int frames) {
              for (int n = random.between(0, 8); n > 0; --n) {
                // The low four bits of the status carry the channel: 0x90 with channel 3 becomes
                // 0x93. The two data bytes stay within MIDI's seven bits.
                const uint8_t status = static_cast<uint8_t>(
                    kStatuses[random.between(0, 5)] | random.between(0, 15));
                instance->addMidi(random.between(0, frames - 1), status,
                                  static_cast<uint8_t>(random.between(0, 127)),
                                  static_cast<uint8_t>(random.between(0, 127)));
              }
              // About one block in four is preceded by this extra call, with a note queued and no
              // buffers. It bypasses the drive, whose frame count and scan stay as they were.
              if (random.between(0, 3) == 0) {
                instance->addMidi(0, 0x90, 64, 100);
                instance->process(nullptr, nullptr, 0);
              }
            });
  requireClean(check, scan, "random MIDI");
}
