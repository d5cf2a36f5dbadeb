// The editor on the user-interface thread while the audio thread processes
// and automates, as in every host during playback: the engine's display
// messages and the reflections of automation reach the editor from the audio
// thread while it opens, draws and closes.
#include <string>

#include "validator/category.h"
#include "validator/editor_cycle.h"
#include "validator/effect_probe.h"
#include "validator/processing_thread.h"
#include "validator/x11_parent_window.h"

namespace {

void checkWhileProcessing(CategoryContext& context, X11HostDisplay* host, int blockSize) {
  const int cycles = context.scaled(3);
  Check check(context.report,
              textf("%s editor opened, idled and closed x%d while another thread processes blocks of %d and automates",
                    surfaceName(host), cycles, blockSize));
  HostSession session(context.library());
  if (!check.require(session.created(), "no effect")) return;
  if (!check.require((session.effect()->flags & effFlagsHasEditor) != 0, "no editor")) return;
  ProcessingThread audio(session, 44100.0f, blockSize, context.random.next());
  EditorCycle cycle;
  cycle.idles = 10;
  cycle.pause = std::chrono::milliseconds(2);
  cycle.betweenIdles = [&] {
    // Automation arriving on the user-interface thread as well.
    if (const auto index = randomIndex(context.random, session.numParams()))
      session.setParameter(*index, inRangeValue(context.random));
    if (context.random.chance(0.1))
      if (const auto program = randomIndex(context.random, session.numPrograms()))
        session.dispatch(effSetProgram, 0, *program);
  };
  for (int i = 0; i < cycles; ++i) {
    context.report.progress(textf("%s editor while processing, cycle %d", surfaceName(host), i));
    const std::string problem = runEditorCycle(session, host, cycle);
    if (!check.require(problem.empty(), textf("cycle %d: %s", i, problem.c_str()))) break;
  }
  audio.stop();
  check.require(audio.blocks() > 0, "the audio thread processed no block");
  check.require(audio.boundedScan().clean(), audio.boundedScan().firstFault());
  check.note(textf("%ld blocks processed meanwhile", audio.blocks()));
}

}  // namespace

void runThreadedEditorChecks(CategoryContext& context) {
  const EditorSurfaces surfaces = editorSurfaces(context);
  for (int blockSize : {32, 512}) {
    if (surfaces.offscreen) checkWhileProcessing(context, nullptr, blockSize);
    if (surfaces.display) checkWhileProcessing(context, surfaces.display.get(), blockSize);
  }
}
