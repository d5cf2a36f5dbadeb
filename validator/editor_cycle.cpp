/*
 * Finds out where an effect's editor can be opened and takes it through one cycle of opening,
 * idling and closing. editorSurfaces() asks a short-lived probe session, and its answer tells
 * callers which surfaces to use. runEditorCycle() works on the caller's session: it reads the
 * rectangle, opens the editor, reads the rectangle again, idles and closes, and hands back a
 * problem as text.
 */
#include "validator/editor_cycle.h"

#include <memory>
#include <thread>

#include "validator/check_report.h"

namespace {

// False also for an empty or inverted rectangle, so width and height are positive whenever it
// returns true.
bool editorSize(HostSession& session, int& width, int& height) {
  ERect* rect = nullptr;
  session.dispatch(effEditGetRect, 0, 0, &rect);
  if (rect == nullptr) return false;
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  return width > 0 && height > 0;
}

}  // namespace

const char* surfaceName(const X11HostDisplay* host) { return host ? "X11" : "offscreen"; }

EditorSurfaces editorSurfaces(CategoryContext& context) {
  EditorSurfaces surfaces;
  HostSession probe(context.library());
  if (!probe.created()) {
    // The temporary Check is destroyed at the end of this statement, which is what reports the
    // failure.
    Check(context.report, "an effect with an editor").fail(probe.creationProblem());
    return surfaces;
  }
  if ((probe.effect()->flags & effFlagsHasEditor) == 0) {
    context.report.note("the effect has no editor (HasEditor is not set): nothing to check");
    return surfaces;
  }
  surfaces.offscreen = opensEditorOffscreen(probe);
  surfaces.display = X11HostDisplay::open();
  if (!surfaces.offscreen)
    context.report.note("the editor does not say it opens without a window: the offscreen checks do not run");
  if (!surfaces.display) context.report.note("no X11 display: the X11 editor checks do not run");
  return surfaces;
}

std::string runEditorCycle(HostSession& session, X11HostDisplay* host, const EditorCycle& cycle) {
  int width = 0;
  int height = 0;
  if (!editorSize(session, width, height)) return "EditGetRect gives no usable rectangle";
  std::unique_ptr<X11ParentWindow> parent;
  if (host) parent = host->createWindow(width, height);
  const VstIntPtr opened = session.dispatch(effEditOpen, 0, 0, parent ? parent->handle() : nullptr);
  if (opened != 1)
    return textf("EditOpen %s answers %lld", surfaceName(host), static_cast<long long>(opened));
  // The rectangle a host sizes its window by must not change while open.
  int openWidth = 0;
  int openHeight = 0;
  // Only remembered here and reported after effEditClose, so that a changed rectangle does not
  // leave the editor open.
  const bool sameSize = editorSize(session, openWidth, openHeight) && openWidth == width && openHeight == height;
  for (int i = 0; i < cycle.idles; ++i) {
    if (host) host->pumpEvents();
    session.dispatch(effEditIdle);
    if (cycle.betweenIdles) cycle.betweenIdles();
    if (cycle.pause.count() > 0) std::this_thread::sleep_for(cycle.pause);
  }
  session.dispatch(effEditClose);
  if (host) host->pumpEvents();
  if (!sameSize) return textf("the editor rectangle changed from %d x %d while open", width, height);
  return {};
}
