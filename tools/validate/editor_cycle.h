// One open, idle, close cycle of an effect's editor, the way hosts run it on
// their user-interface thread: offscreen (effEditOpen with no parent) or
// embedded in an X11 window of the host's.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "tools/validate/host_session.h"

enum class EditorSurface { kOffscreen, kX11 };

const char* surfaceName(EditorSurface surface);

struct EditorCycle {
  int idles = 10;
  // Between idles, as hosts idle every 10 to 50 ms.
  std::chrono::microseconds pause{0};
  // Runs between idles (host automation on the user-interface thread, say).
  std::function<void()> betweenIdles;
};

// Empty when the cycle went well, otherwise what went wrong.
std::string runEditorCycle(HostSession& session, EditorSurface surface, const EditorCycle& cycle);
