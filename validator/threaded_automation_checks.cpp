// Parameter and program changes from a user-interface thread while the audio
// thread processes and automates on its own: what every host does when the
// user moves a control during playback. Built with ThreadSanitizer, this is
// where data races show.
#include <optional>
#include <string>

#include "validator/category.h"
#include "validator/effect_probe.h"
#include "validator/processing_thread.h"

namespace {

// One operation a user-interface thread performs on the effect.
void userInterfaceStep(HostSession& session, RandomSource& random, bool hostile) {
  const std::optional<VstInt32> parameter = randomIndex(random, session.numParams());
  const std::optional<VstInt32> program = randomIndex(random, session.numPrograms());
  switch (random.below(6)) {
    case 0:
    case 1:
      if (parameter)
        session.setParameter(*parameter, hostile && random.chance(0.5) ? hostileValue(random) : inRangeValue(random));
      break;
    case 2:
      if (!parameter) break;
      session.getParameter(*parameter);
      readText(session, effGetParamDisplay, *parameter, 0, kVstParamTextBytes);
      break;
    case 3:
      // Program changes store nothing out of range, so they may come at any time.
      if (program) session.dispatch(effSetProgram, 0, *program);
      break;
    case 4:
      readText(session, effGetProgramName, 0, 0, kVstProgramNameBytes);
      if (program) readText(session, effGetProgramNameIndexed, *program, -1, kVstProgramNameBytes);
      break;
    default:
      if (!parameter) break;
      readText(session, effGetParamName, *parameter, 0, kVstParamTextBytes);
      readText(session, effGetParamLabel, *parameter, 0, kVstParamTextBytes);
      break;
  }
}

}  // namespace

void runThreadedAutomationChecks(CategoryContext& context) {
  const int steps = context.scaled(1000);
  for (const int blockSize : {64, 512}) {
    Check check(context.report,
                textf("%d user-interface operations from a second thread while processing blocks of %d, in range then out of range",
                      2 * steps, blockSize));
    HostSession session(context.library());
    if (!check.require(session.created(), "no effect")) return;
    ProcessingThread audio(session, 48000.0f, blockSize, context.random.next());
    // The operations are interleaved with the audio thread's blocks, so that
    // both threads are inside the effect at once throughout.
    constexpr int kStepsPerWait = 20;
    for (int i = 0; i < steps; ++i) {
      userInterfaceStep(session, context.random, false);
      if (i % kStepsPerWait == 0) audio.awaitBlocks(1);
    }
    context.report.progress(textf("blocks of %d: the values out of range begin", blockSize));
    audio.becomeHostile();
    for (int i = 0; i < steps; ++i) {
      userInterfaceStep(session, context.random, true);
      if (i % kStepsPerWait == 0) audio.awaitBlocks(1);
    }
    audio.stop();
    check.require(audio.blocks() > 0, "the audio thread processed no block");
    check.require(audio.boundedScan().clean(),
                  textf("while values were in range: %s", audio.boundedScan().firstFault().c_str()));
    check.require(audio.anyScan().clean(), textf("with values out of range: %s", audio.anyScan().firstFault().c_str()));
    check.require(session.counters().badAutomateIndices.load() == 0,
                  "automate notifications for indices outside the parameters");
    check.note(textf("%ld blocks processed meanwhile", audio.blocks()));
  }
}
