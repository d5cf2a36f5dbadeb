// The validator's checks that apply to a CLAP plug-in, through the CLAP host
// library: instances created and destroyed cold and warm and through
// activation cycles, also by a host that offers no extensions; audio at
// every rate and block size, in place too; parameter events at random
// offsets, in and beyond range, and the texts; the state through streams of
// few bytes and broken ones. Every output sample is scanned for NaN,
// infinities and subnormals, and every call the plug-in makes on the wrong
// thread fails its check.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/clap/clap_event_list.h"
#include "hosts/clap/clap_events.h"
#include "hosts/clap/clap_host_error.h"
#include "hosts/clap/clap_instance.h"
#include "hosts/clap/clap_module.h"
#include "validator/category.h"
#include "validator/output_scan.h"
#include "validator/test_signals.h"

namespace {

constexpr std::array<double, 6> kRates = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
constexpr std::array<int, 7> kBlockSizes = {1, 32, 100, 441, 512, 1024, 4096};
// Must stay at least as large as the largest entry of kBlockSizes: started() activates with it,
// and the audio checks then process blocks of up to 4096 frames.
constexpr int kMaxBlock = 4096;

// One instance with room for its channels, run block after block.
class ClapDrive {
 public:
  // The pointer tables refer to the buffers inside in and out, so those vectors must not be
  // resized afterwards, and a copied drive would still point into the original's buffers. maxBlock
  // is the largest block run() may be given.
  ClapDrive(ClapInstance& clap, int maxBlock)
      : instance(clap),
        in(clap.inputChannels(), std::vector<float>(static_cast<std::size_t>(maxBlock))),
        out(clap.outputChannels(), std::vector<float>(static_cast<std::size_t>(maxBlock))) {
    for (auto& channel : in) inPointers.push_back(channel.data());
    for (auto& channel : out) outPointers.push_back(channel.data());
  }

  // frames of the input in blocks of the given size, each with the events
  // the maker adds; the output scanned and, when asked, kept.
  void run(InputGenerator& input, int64_t frames, int block, OutputScan& scan,
           const std::function<void(ClapEventList&, int)>& events = {}, bool inPlace = false) {
    ClapEventList list;
    // The last block is cut to what is left: 1102 frames in blocks of 512 run as 512, 512 and 78.
    // The plug-in thus also meets sizes outside kBlockSizes.
    for (int64_t done = 0; done < frames; done += block) {
      const int now = static_cast<int>(std::min<int64_t>(block, frames - done));
      input.fill(inPointers.data(), static_cast<int>(inPointers.size()), now);
      list.clear();
      // An empty std::function throws when called, so the default argument has to be tested first.
      // The list is cleared for each block because event times count from the start of the block.
      if (events) events(list, now);
      float* const* outputs = inPointers.data();
      if (!inPlace) outputs = outPointers.data();
      instance.process(inPointers.data(), outputs, static_cast<uint32_t>(now), list);
      for (std::size_t c = 0; c < outPointers.size(); ++c) {
        const float* samples = inPlace ? inPointers[c] : outPointers[c];
        scan.scan(samples, now, static_cast<int>(c));
        // Kept samples lie block by block, and within a block channel after channel. Two
        // recordings can therefore be compared only when both runs used the same block size and
        // channel count.
        if (keep) kept.insert(kept.end(), samples, samples + now);
      }
      scan.advance(now);
    }
  }
  void record() { keep = true; }
  const std::vector<float>& recorded() const { return kept; }

 private:
  ClapInstance& instance;
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::vector<float*> inPointers;
  std::vector<float*> outPointers;
  bool keep = false;
  std::vector<float> kept;
};

void requireClean(Check& check, const OutputScan& scan, const std::string& where) {
  check.require(scan.clean(), where + ": " + scan.firstFault());
}

// Judges only the calls counted so far, so it belongs after the processing or activation it is
// meant to cover. The message names just the last such call.
void requireWellPlaced(Check& check, const ClapInstance& instance) {
  check.require(instance.requests().misplacedCalls.load() == 0,
                textf("the plug-in called the host's %s on a thread or in a state CLAP forbids",
                      instance.requests().lastMisplacedCall.load()));
}

// The plug-in, created and processing, or a failed check saying why not.
std::unique_ptr<ClapInstance> started(Check& check, const ClapModule& module, const std::string& id,
                                      double rate, ClapHostProfile profile = {}) {
  std::unique_ptr<ClapInstance> instance;
  // A constructor that throws ClapHostError becomes a failed check, so the callers need only test
  // for null.
  try {
    instance = std::make_unique<ClapInstance>(module, id, std::move(profile));
  } catch (const ClapHostError& error) {
    check.fail(error.what());
    return nullptr;
  }
  if (!check.require(instance->resume(rate, kMaxBlock), textf("not started at %.0f Hz", rate)))
    return nullptr;
  return instance;
}

// The module and the plug-in the options choose, with Drovanelle's output
// bound for Drovanelle.
struct Target {
  explicit Target(CategoryContext& context)
      : module(context.pluginPath(), ClapModule::Unload::kNever),
        id(context.pluginUri().empty() ? module.plugins().at(0).id : context.pluginUri()) {
    useOutputBoundOfClap(id);
  }
  // Declared before id, because members are initialised in this order and id may be read from the
  // module's first plug-in.
  ClapModule module;
  std::string id;
};

}  // namespace

// The target is declared first and so outlives each instance made from its module. Every check has
// a scope of its own, so that its result is written before the next one starts.
void runClapLifecycleChecks(CategoryContext& context) {
  context.report.progress("loading the module");
  const Target target(context);
  {
    Check check(context.report, "created, started, stopped and destroyed, again and again");
    for (int round = 0; round < context.scaled(4); ++round) {
      auto instance = started(check, target.module, target.id, kRates[static_cast<std::size_t>(round) % kRates.size()]);
      if (!instance) break;
      ClapDrive drive(*instance, 512);
      OutputScan scan;
      InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.random.next(), 4096);
      drive.run(input, 4096, 512, scan);
      requireClean(check, scan, textf("round %d", round));
      instance->suspend();
      // The second activation asks for a smaller maximum block than the first (256 after 4096), so
      // whatever was sized for the first has to be set up anew or still fit. The instance is then
      // destroyed without another suspend() here.
      check.require(instance->resume(48000.0, 256), "no second activation");
      requireWellPlaced(check, *instance);
    }
  }
  {
    Check check(context.report, "a host that offers no extensions");
    ClapHostProfile bare;
    bare.offersThreadCheck = bare.offersTimerSupport = bare.offersPosixFdSupport = false;
    bare.offersParams = bare.offersState = bare.offersLatency = bare.offersLog = false;
    auto instance = started(check, target.module, target.id, 44100.0, bare);
    if (instance) {
      ClapDrive drive(*instance, 512);
      OutputScan scan;
      InputGenerator input(InputKind::kNoise, 44100.0, context.random.next(), 8192);
      drive.run(input, 8192, 512, scan);
      requireClean(check, scan, "without extensions");
    }
  }
  {
    Check check(context.report, "instances interleaved");
    // Drives hold references to the instances, so they are declared later and destroyed first. The
    // unique_ptr keeps each instance at its address while the vector grows.
    std::vector<std::unique_ptr<ClapInstance>> instances;
    std::vector<std::unique_ptr<ClapDrive>> drives;
    for (int i = 0; i < 3; ++i) {
      instances.push_back(started(check, target.module, target.id, 44100.0));
      if (!instances.back()) return;
      drives.push_back(std::make_unique<ClapDrive>(*instances.back(), 128));
    }
    OutputScan scan;
    InputGenerator input(InputKind::kRepeatedBursts, 44100.0, context.seed, 1 << 20);
    // The instances take turns after every 128 frames, which gives data wrongly shared between
    // them a chance to show. One generator feeds all three, so each gets every third stretch of
    // the input.
    for (int round = 0; round < context.scaled(10); ++round)
      for (auto& drive : drives) drive->run(input, 128, 128, scan);
    requireClean(check, scan, "interleaved instances");
  }
}

void runClapAudioChecks(CategoryContext& context) {
  context.report.progress("loading the module");
  const Target target(context);
  for (std::size_t r = 0; r < kRates.size(); ++r) {
    const double rate = kRates[r];
    Check check(context.report, textf("%.0f Hz: every block size and input, finite output", rate));
    for (std::size_t b = 0; b < kBlockSizes.size(); ++b) {
      const int block = kBlockSizes[b];
      context.report.progress(textf("%.0f Hz, blocks of %d", rate, block));
      // A new instance for each pair of rate and block size; the input kinds then follow one
      // another on it without a restart, so the tail of one runs into the next.
      auto instance = started(check, target.module, target.id, rate);
      if (!instance) continue;
      ClapDrive drive(*instance, block);
      // Strictness adds input kinds, up to all of them. The start shifts with rate and block size
      // so that a few kinds per instance still vary: r = 1 and b = 2 at strictness 0 take entries
      // 3 and 4, wrapped at the end of the list.
      const int kinds = std::min<int>(static_cast<int>(kAllInputKinds.size()), 2 + context.strictness);
      for (int k = 0; k < kinds; ++k) {
        const InputKind kind =
            kAllInputKinds[(r + b + static_cast<std::size_t>(k)) % kAllInputKinds.size()];
        const auto frames = static_cast<int64_t>(rate * 0.05);
        OutputScan scan;
        InputGenerator input(kind, rate, context.random.next(), frames);
        drive.run(input, frames, block, scan);
        requireClean(check, scan, textf("blocks of %d, %s input", block, inputName(kind)));
      }
      requireWellPlaced(check, *instance);
    }
  }
  Check check(context.report, "an input buffer handed as the output buffer gives the same output");
  context.report.progress("processing in place");
  auto separate = started(check, target.module, target.id, 44100.0);
  auto inPlace = started(check, target.module, target.id, 44100.0);
  if (!separate || !inPlace) return;
  ClapDrive a(*separate, 512);
  ClapDrive b(*inPlace, 512);
  a.record();
  b.record();
  OutputScan scan;
  InputGenerator inputA(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
  InputGenerator inputB(InputKind::kRepeatedBursts, 44100.0, context.seed, 44100);
  a.run(inputA, 44100, 512, scan);
  b.run(inputB, 44100, 512, scan, {}, true);
  // Exact comparison of floats: a single rounding difference fails, and so does a NaN, which is
  // unequal even to itself.
  check.require(a.recorded() == b.recorded(), "in-place output differs");
}

void runClapParameterChecks(CategoryContext& context) {
  context.report.progress("loading the module");
  const Target target(context);
  RandomSource& random = context.random;
  {
    Check check(context.report, "value events at random offsets, within and beyond each range");
    auto instance = started(check, target.module, target.id, 48000.0);
    if (!instance) return;
    std::vector<clap::ParamInfo> params;
    for (uint32_t i = 0; i < instance->paramCount(); ++i)
      if (const auto info = instance->paramInfo(i)) params.push_back(*info);
    // Without this return the event maker would draw from an empty list. It leaves the whole
    // function, so the text check below is skipped too.
    if (params.empty()) {
      check.note("the plug-in has no parameters");
      return;
    }
    ClapDrive drive(*instance, 1024);
    OutputScan scan;
    InputGenerator input(InputKind::kRepeatedBursts, 48000.0, context.random.next(), 1 << 22);
    const auto events = [&](ClapEventList& list, int frames) {
      uint32_t time = 0;
      for (int e = 0; e < 6; ++e) {
        // Each time builds on the last, because CLAP wants the events of a block sorted by time.
        // In a block of 1024 frames a step is at most 256; six of them could reach 1536, so the
        // time is held at 1023, the last frame.
        time = std::min<uint32_t>(time + static_cast<uint32_t>(random.between(0, frames / 4)),
                                  static_cast<uint32_t>(frames - 1));
        const clap::ParamInfo& info = params[random.below(params.size())];
        const double span = info.maxValue - info.minValue;
        // Stretches the range by a fifth of its span on either side: for 0 to 10 a draw of 0 gives
        // -2, 0.5 gives 5 and draws close to 1 come near 12.
        const double value = info.minValue + span * (random.unit() * 1.4 - 0.2);
        list.add(makeParamValue(time, info.id, value));
      }
    };
    drive.run(input, context.scaled(48000), 1024, scan, events);
    requireClean(check, scan, "with random parameter events");
    requireWellPlaced(check, *instance);
  }
  {
    Check check(context.report, "every value's text reads back as a value with that text");
    ClapInstance instance(target.module, target.id);
    for (uint32_t i = 0; i < instance.paramCount(); ++i) {
      const auto info = instance.paramInfo(i);
      if (!info) continue;
      for (int k = 0; k <= 4; ++k) {
        // Five evenly spaced points, both ends included. For 0 to 10 they are 0, 2.5, 5, 7.5 and
        // 10; a stepped parameter gets 3 and 8 in place of 2.5 and 7.5, as std::round takes halves
        // away from zero.
        double value = info->minValue + (info->maxValue - info->minValue) * k / 4.0;
        if ((info->flags & clap::kParamIsStepped) != 0) value = std::round(value);
        const std::optional<std::string> text = instance.valueToText(info->id, value);
        if (!text) continue;
        const std::optional<double> read = instance.textToValue(info->id, *text);
        if (!check.require(read.has_value(), textf("%s: \"%s\" reads as no value", info->name, text->c_str())))
          continue;
        // Texts are compared, not values, since a text may round: 2.4999 shown as "2.5" reads back
        // as 2.5, which is fine as long as that shows as "2.5" again.
        check.require(instance.valueToText(info->id, *read) == text,
                      textf("%s: \"%s\" reads back as another text", info->name, text->c_str()));
      }
    }
  }
}

void runClapStateChecks(CategoryContext& context) {
  context.report.progress("loading the module");
  const Target target(context);
  Check check(context.report, "state saved and loaded through streams of few bytes; broken ones refused");
  ClapInstance source(target.module, target.id);
  ClapEventList edits;
  // Random values in the parameters move the state away from the defaults; otherwise a load that
  // did nothing could still pass the comparison below.
  for (uint32_t i = 0; i < source.paramCount(); ++i)
    if (const auto info = source.paramInfo(i))
      edits.add(makeParamValue(0, info->id, info->minValue + (info->maxValue - info->minValue) *
                                                                 context.random.unit()));
  source.flushParams(edits);
  const std::optional<std::vector<uint8_t>> whole = source.saveState();
  if (!whole) {
    check.note("the plug-in keeps no state");
    return;
  }
  for (std::size_t perCall : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    const std::optional<std::vector<uint8_t>> saved = source.saveState(ClapStreamShape{perCall});
    check.require(saved == whole, textf("saved %zu bytes at a time: other bytes", perCall));
    // A new instance each time, so that nothing loaded in an earlier turn can stand in for this
    // load.
    ClapInstance target2(target.module, target.id);
    check.require(target2.loadState(*whole, ClapStreamShape{perCall}),
                  textf("loaded %zu bytes at a time: refused", perCall));
    check.require(target2.saveState() == whole, textf("loaded %zu bytes at a time: saved anew as other bytes", perCall));
  }
  ClapInstance fresh(target.module, target.id);
  const std::optional<std::vector<uint8_t>> before = fresh.saveState();
  std::vector<uint8_t> garbage(whole->size());
  for (uint8_t& byte : garbage) byte = static_cast<uint8_t>(context.random.next());
  const std::vector<uint8_t> half(whole->begin(), whole->begin() + static_cast<long>(whole->size() / 2));
  for (const auto& [name, broken] : {std::pair{"random bytes", garbage}, std::pair{"half a state", half}}) {
    // A plug-in may take any bytes as a state; one that refuses must keep
    // the state it had.
    if (!fresh.loadState(broken, ClapStreamShape{7}))
      check.require(fresh.saveState() == before, textf("refusing %s changed the state", name));
  }
  requireWellPlaced(check, fresh);
}
