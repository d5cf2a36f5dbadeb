// Audio processing at every common sample rate and block size with inputs
// that stress filters (noise, silence, impulses, full-scale squares, DC,
// subnormal values, a burst that decays into silence), for every distinct
// program: clean bounded output, processing in place giving exactly what
// separate buffers give, and no access outside the frames given.
#include <algorithm>
#include <memory>
#include <vector>

#include "validator/category.h"
#include "validator/effect_probe.h"
#include "validator/guarded_channels.h"
#include "validator/output_scan.h"
#include "validator/test_signals.h"

namespace {

constexpr float kSampleRates[] = {22050.0f, 32000.0f, 44100.0f, 48000.0f,
                                  88200.0f, 96000.0f, 192000.0f};
// The titles built in RateChecks spell out 5 block sizes, so adding or dropping a size here needs
// the same change there.
constexpr int kBlockSizes[] = {1, 7, 64, 512, 4096};

// One set of checks per sample rate, shared by all programs at that rate. A Check sends its result
// when destroyed, so the three results go out in reverse order of declaration: bounds, inPlace,
// clean.
struct RateChecks {
  RateChecks(CheckReport& report, float rate, std::size_t programs)
      : clean(report, textf("%s output at %g Hz: %zu programs x 5 block sizes x %zu inputs",
                            cleanOutputText().c_str(), static_cast<double>(rate), programs,
                            kAllInputKinds.size())),
        inPlace(report, textf("in place and separate buffers give identical output at %g Hz",
                              static_cast<double>(rate))),
        bounds(report, textf("every output sample replaced, nothing written outside the frames, inputs left alone at %g Hz",
                             static_cast<double>(rate))) {}
  Check clean;
  Check inPlace;
  Check bounds;
  float peak = 0.0f;
};

// Frames per case: a little of every signal at strictness 1, a quarter of a
// second at 10; always a few whole blocks. Single-sample blocks cost a call
// per frame, so they get a shorter signal.
int64_t caseFrames(int strictness, float rate, int blockSize) {
  // At strictness 1 and 44100 Hz, 0.04 s gives 1764 frames; a block size of 7 cuts that to 0.01 s,
  // or 441 frames.
  double seconds = 0.02 + 0.02 * strictness;
  if (blockSize < 64) seconds /= 4.0;
  // The 5 extra frames make the last block a partial one where the minimum wins with large blocks:
  // size 4096 gives 12293 frames, three full blocks and one of 5.
  return std::max<int64_t>(3 * blockSize + 5, static_cast<int64_t>(rate * seconds));
}

// One program at one rate: an instance processing in place and one with
// separate buffers get exactly the same calls.
void runProgramAtRate(CategoryContext& context, VstInt32 program, const std::string& label,
                      float rate, RateChecks& checks) {
  // Both instances live through every block size and input kind. State left by one case reaches
  // the next, alike in both, so a call added for one has to be made on the other too.
  HostSession inPlace(context.library());
  HostSession separate(context.library());
  if (!inPlace.created() || !separate.created()) {
    checks.clean.fail("the entry point gave no effect");
    return;
  }
  for (HostSession* s : {&inPlace, &separate}) s->dispatch(effSetProgram, 0, program);

  for (int blockSize : kBlockSizes) {
    for (HostSession* s : {&inPlace, &separate}) {
      s->suspend();
      s->resume(rate, blockSize);
    }
    const int inputs = inPlace.numInputs();
    const int outputs = inPlace.numOutputs();
    // In place: one buffer per channel, the inputs and the outputs sharing
    // the first of them.
    GuardedChannels input(inputs, blockSize), io(std::max(inputs, outputs), blockSize);
    // The second instance reads in and writes out. input is passed to neither, so it remains the
    // reference that in is compared with after the call.
    GuardedChannels in(inputs, blockSize), out(outputs, blockSize);
    for (InputKind kind : kAllInputKinds) {
      const std::string where = textf("%s, block %d, %s", label.c_str(), blockSize, inputName(kind));
      context.report.progress(textf("%g Hz, %s", static_cast<double>(rate), where.c_str()));
      const int64_t frames = caseFrames(context.strictness, rate, blockSize);
      // The block size alters the seed, so sizes differ in their random signals while a rerun
      // repeats them: seed 8 becomes 15 for size 7 and 72 for size 64.
      InputGenerator generator(kind, rate, context.seed ^ static_cast<uint64_t>(blockSize), frames);
      OutputScan scan;
      // Each flag limits a case to one report. The three bounds tests share strayWrite, so only
      // the first violation found is named, though the remaining blocks still run.
      bool differs = false;
      bool strayWrite = false;
      for (int64_t done = 0; done < frames;) {
        const int n = static_cast<int>(std::min<int64_t>(blockSize, frames - done));
        // Every buffer gets its markers back before each call: one still there within the n frames
        // tells of an unwritten output, one missing after them of a stray write.
        input.fillWithMarker();
        // The generator runs once per block and its frames are copied for both instances; filling
        // each from it in turn would give them different stretches of the signal.
        generator.fill(input.pointers(), inputs, n);
        io.fillWithMarker();
        io.copyFrom(input, n);
        in.fillWithMarker();
        in.copyFrom(input, n);
        out.fillWithMarker();

        inPlace.process(io.pointers(), io.pointers(), n);
        separate.process(in.pointers(), out.pointers(), n);

        if (!strayWrite && !(out.overwritten(n, outputs) && io.overwritten(n, outputs))) {
          strayWrite = true;
          checks.bounds.fail(textf("%s: output samples of the block at frame %lld left unwritten",
                                   where.c_str(), static_cast<long long>(done)));
        }
        if (!strayWrite && !(io.untouchedFrom(n) && out.untouchedFrom(n) && in.untouchedFrom(n))) {
          strayWrite = true;
          checks.bounds.fail(textf("%s: wrote outside the %d frames of the block at frame %lld",
                                   where.c_str(), n, static_cast<long long>(done)));
        }
        bool inputsKept = true;
        for (int c = 0; c < inputs; ++c) inputsKept = inputsKept && sameBits(in.channel(c), input.channel(c), n);
        if (!strayWrite && !inputsKept) {
          strayWrite = true;
          checks.bounds.fail(textf("%s: changed its separate input buffers", where.c_str()));
        }
        bool same = true;
        // io can have more channels than there are outputs: with 2 inputs and 1 output, only its
        // first channel is compared.
        for (int c = 0; c < outputs; ++c) same = same && sameBits(io.channel(c), out.channel(c), n);
        if (!differs && !same) {
          differs = true;
          checks.inPlace.fail(textf("%s: first difference in the block at frame %lld", where.c_str(),
                                    static_cast<long long>(done)));
        }
        for (int c = 0; c < outputs; ++c) scan.scan(out.channel(c), n, c);
        scan.advance(n);
        done += n;
      }
      checks.peak = std::max(checks.peak, scan.peak());
      checks.clean.require(scan.clean(), textf("%s: %ld bad samples, the first %s", where.c_str(),
                                               scan.faultCount(), scan.firstFault().c_str()));
    }
  }
}

// The buffers are checked from frame 0, so any write into them fails. They can be shorter than the
// 512 frames announced in the resume because none of these counts asks for output.
void checkEmptyBlocks(CategoryContext& context) {
  Check check(context.report, "blocks of 0 and of negative frame counts write nothing");
  HostSession session(context.library());
  if (!check.require(session.created(), "no effect")) return;
  session.resume(44100.0f, 512);
  GuardedChannels in(session.numInputs(), 16), out(session.numOutputs(), 16);
  for (VstInt32 frames : {0, -1, -512, INT32_MIN}) {
    in.fillWithMarker();
    out.fillWithMarker();
    session.process(in.pointers(), out.pointers(), frames);
    check.require(out.untouchedFrom(0) && in.untouchedFrom(0),
                  textf("a block of %d frames wrote into the buffers", frames));
  }
}

}  // namespace

void runAudioChecks(CategoryContext& context) {
  std::vector<VstInt32> programs;
  std::vector<std::string> labels;
  {
    // This instance is closed at the end of the block, before the checks open their own. labels is
    // filled in the order of programs, so one index serves both.
    HostSession scratch(context.library());
    if (!scratch.created()) {
      Check(context.report, "an effect to process with").fail("the entry point gave no effect");
      return;
    }
    programs = distinctPrograms(scratch);
    for (VstInt32 p : programs) labels.push_back(programLabel(scratch, p));
  }
  checkEmptyBlocks(context);
  for (float rate : kSampleRates) {
    RateChecks checks(context.report, rate, programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i)
      runProgramAtRate(context, programs[i], labels[i], rate, checks);
    // The note must come after the last program, when the peak is final, and before the loop body
    // ends, when destroying checks sends the results.
    checks.clean.note(textf("peak %.3g", static_cast<double>(checks.peak)));
  }
}
