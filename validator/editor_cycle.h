// One open, idle, close cycle of an effect's editor, the way hosts run it on
// their user-interface thread: offscreen (effEditOpen with no parent) or
// embedded in an X11 window of the host's.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "validator/category.h"
#include "validator/host_session.h"
#include "validator/x11_parent_window.h"

struct EditorCycle {
  int idles = 10;
  // Between idles, as hosts idle every 10 to 50 ms.
  std::chrono::microseconds pause{0};
  // Runs between idles (host automation on the user-interface thread, say).
  std::function<void()> betweenIdles;
};

// Empty when the cycle went well, otherwise what went wrong. With a host
// display the editor embeds into a new window of it; without, it opens
// offscreen.
std::string runEditorCycle(HostSession& session, X11HostDisplay* host, const EditorCycle& cycle);

const char* surfaceName(const X11HostDisplay* host);

// Where an effect's editor can be opened here: offscreen, when the effect
// says its editor opens without a window (hosts on X11 always give one), and
// in an X11 window when a display can be opened.
struct EditorSurfaces {
  bool offscreen = false;
  std::unique_ptr<X11HostDisplay> display;
  bool any() const { return offscreen || display != nullptr; }
};

// Notes in the report what cannot be checked: an effect without an editor,
// an editor that needs a window when there is no display. Fails a check when
// the entry point gives no effect.
EditorSurfaces editorSurfaces(CategoryContext& context);
