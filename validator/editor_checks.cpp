// The editor as hosts treat it on one thread: opened, idled and closed again
// and again, with automation and processing between idles, offscreen and in
// an X11 window; idled and closed when it is not open; left open when the
// effect is closed.
#include <climits>
#include <string>

#include "validator/audio_drive.h"
#include "validator/category.h"
#include "validator/editor_cycle.h"
#include "validator/effect_probe.h"
#include "validator/x11_parent_window.h"

namespace {


// The cycles share one session, so whatever an earlier opening left behind meets the next. The
// first cycle that goes wrong ends the loop, but the output gathered until then is still judged.
void checkCycles(CategoryContext& context, X11HostDisplay* host) {
  const int cycles = context.scaled(3);
  Check check(context.report,
              textf("%s editor opened, idled and closed x%d with automation and processing between idles",
                    surfaceName(host), cycles));
  HostSession session(context.library());
  if (!check.require(session.created(), "no effect")) return;
  session.resume(44100.0f, 512);
  AudioDrive drive(session, 512);
  InputGenerator input(InputKind::kNoise, 44100.0, context.seed, 0);
  OutputScan scan;
  EditorCycle cycle;
  cycle.idles = 8;
  // Called by runEditorCycle() after each idle, on the same thread, so parameter changes, a
  // program change (one idle in five on average) and a block of 512 frames reach the effect while
  // its editor is open. randomIndex() gives nothing for an effect without parameters or programs,
  // and the change is then left out.
  cycle.betweenIdles = [&] {
    for (int k = 0; k < 3; ++k)
      if (const auto index = randomIndex(context.random, session.numParams()))
        session.setParameter(*index, inRangeValue(context.random));
    if (context.random.chance(0.2))
      if (const auto program = randomIndex(context.random, session.numPrograms()))
        session.dispatch(effSetProgram, 0, *program);
    drive.processBlock(session, input, 512, scan);
  };
  for (int i = 0; i < cycles; ++i) {
    context.report.progress(textf("%s editor, cycle %d", surfaceName(host), i));
    const std::string problem = runEditorCycle(session, host, cycle);
    if (!check.require(problem.empty(), textf("cycle %d: %s", i, problem.c_str()))) break;
  }
  check.require(scan.clean(), scan.firstFault());
}

void checkClosedEditorCalls(CategoryContext& context, X11HostDisplay* host) {
  Check check(context.report, "editor idled, closed and sent keys while not open; closed twice; keys while open");
  // Declared before the session so that the window outlives the effect whose editor sits in it;
  // locals are destroyed in reverse order.
  std::unique_ptr<X11ParentWindow> parent;
  if (host) parent = host->createWindow(480, 360);
  HostSession session(context.library());
  if (!check.require(session.created(), "no effect")) return;
  // The answers to these calls are not looked at: the effect has only to survive them before its
  // editor was ever opened.
  session.dispatch(effEditIdle);
  session.dispatch(effEditClose);
  for (int i = 0; i < 10; ++i)
    session.dispatch(context.random.chance(0.5) ? effEditKeyDown : effEditKeyUp, context.random.between(INT_MIN, INT_MAX),
                     static_cast<VstIntPtr>(context.random.next()), nullptr, context.random.uniform(-1.0f, 1.0f));
  if (!check.require(session.dispatch(effEditOpen, 0, 0, parent ? parent->handle() : nullptr) == 1,
                     textf("EditOpen %s fails", surfaceName(host))))
    return;
  // With the editor open the key values stay within 0 to 255, unlike the full-range ones sent
  // before.
  for (int i = 0; i < 10; ++i)
    session.dispatch(context.random.chance(0.5) ? effEditKeyDown : effEditKeyUp, context.random.between(0, 255),
                     static_cast<VstIntPtr>(context.random.below(256)), nullptr, 0.0f);
  session.dispatch(effEditIdle);
  session.dispatch(effEditClose);
  session.dispatch(effEditClose);
  session.dispatch(effEditIdle);
}

void checkEffectClosedWithEditorOpen(CategoryContext& context, X11HostDisplay* host) {
  const int times = context.scaled(1);
  Check check(context.report, textf("effect closed with its %s editor still open x%d", surfaceName(host), times));
  for (int i = 0; i < times; ++i) {
    std::unique_ptr<X11ParentWindow> parent;
    if (host) parent = host->createWindow(480, 360);
    HostSession session(context.library());
    if (!check.require(session.created(), "no effect")) return;
    if (!check.require(session.dispatch(effEditOpen, 0, 0, parent ? parent->handle() : nullptr) == 1,
                       "EditOpen fails"))
      return;
    session.dispatch(effEditIdle);
    // No effEditClose comes first: the effect itself has to cope with the editor it still has
    // open.
    session.close();
  }
}

}  // namespace

void runEditorChecks(CategoryContext& context) {
  const EditorSurfaces surfaces = editorSurfaces(context);
  if (!surfaces.any()) return;
  // Runs on one surface, offscreen where possible. If not, any() has established that there is a
  // display, so the pointer passed here is not null.
  checkClosedEditorCalls(context, surfaces.offscreen ? nullptr : surfaces.display.get());
  if (surfaces.offscreen) {
    checkCycles(context, nullptr);
    checkEffectClosedWithEditorOpen(context, nullptr);
  }
  if (surfaces.display) {
    checkCycles(context, surfaces.display.get());
    checkEffectClosedWithEditorOpen(context, surfaces.display.get());
  }
}
