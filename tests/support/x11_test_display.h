// What the X11 tests share: one display connection for the whole run, mouse
// events sent to a window as a user's clicks and drags arrive, and waiting for
// what those events cause.
#pragma once

#include <functional>

// Last in every includer: Xlib's macros (None, True, Bool) would break headers
// after it.
#include <X11/Xlib.h>

// One connection for the whole run: an X server started for the tests (as
// xvfb-run does) resets itself whenever its last client leaves, and refuses
// connections while it does. Null when no display can be opened.
Display* testDisplay();

// A synthetic event of the first button (ButtonPress, MotionNotify or
// ButtonRelease) at x, y of the window, with the given state and event mask.
void sendButtonEvent(Display* display, Window window, int type, int x, int y, unsigned state,
                     long mask);

// Calls idle until the condition holds (events travel through the X server to
// the editor's own connection); false after two seconds.
bool idleUntil(const std::function<bool()>& condition, const std::function<void()>& idle);
