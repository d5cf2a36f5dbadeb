// One open, idle, close cycle of an effect's editor, the way hosts run it on
// their user-interface thread: offscreen (effEditOpen with no parent) or
// embedded in an X11 window of the host's.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "tools/validate/host_session.h"
#include "tools/validate/x11_parent_window.h"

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
