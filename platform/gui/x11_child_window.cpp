// The X11 backend: a child window of the host's window on a display connection
// of our own, so nothing we do interferes with the host's own use of Xlib.
// Events are read only from the frame's idle processing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <cstdint>

#include "platform/gui/cframe.h"
#include "platform/gui/frame_window.h"

namespace {

// Xlib reports protocol errors to one process-wide handler whose default
// exits the process, and a host may destroy its window (and so ours) before it
// closes the editor. Every stretch of our own requests therefore runs inside a
// trap: errors on our connection are recorded instead, errors on any other
// connection go on to the handler that was installed before, and the closing
// round trip makes all errors of the stretch arrive while the trap is set.
thread_local Display* trappedDisplay = nullptr;
thread_local bool errorTrapped = false;
thread_local XErrorHandler handlerBefore = nullptr;

int recordError(Display* display, XErrorEvent* error) {
  if (display == trappedDisplay) {
    errorTrapped = true;
    return 0;
  }
  return handlerBefore ? handlerBefore(display, error) : 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* connection) : display(connection) {
    trappedDisplay = connection;
    errorTrapped = false;
    handlerBefore = XSetErrorHandler(recordError);
  }
  ~ErrorTrap() {
    XSync(display, False);
    XSetErrorHandler(handlerBefore);
    trappedDisplay = nullptr;
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Whether a request so far failed; XSync first to have every reply in.
  bool failed() {
    XSync(display, False);
    return errorTrapped;
  }

 private:
  Display* display;
};

class X11ChildWindow final : public FrameWindow {
 public:
  X11ChildWindow(Display* connection, Window child, Visual* visual, int32_t width, int32_t height)
      : display(connection),
        window(child),
        target(cairo_xlib_surface_create(connection, child, visual, width, height)) {}

  ~X11ChildWindow() override {
    {
      ErrorTrap trap(display);
      // cairo keeps per-display state until its device is finished; finishing
      // it before the connection closes releases that state.
      cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(target));
      cairo_surface_destroy(target);
      cairo_device_finish(device);
      cairo_device_destroy(device);
      if (!lost) XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
  }

  void dispatchEvents(CFrame& frame) override {
    ErrorTrap trap(display);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.xany.window != window) continue;
      switch (event.type) {
        case Expose:
          frame.exposed({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                         event.xexpose.y + event.xexpose.height});
          break;
        case ButtonPress:
          if (event.xbutton.button == Button1)
            frame.mouseDown({event.xbutton.x, event.xbutton.y});
          break;
        case MotionNotify:
          if (event.xmotion.state & Button1Mask)
            frame.mouseMoved({event.xmotion.x, event.xmotion.y});
          break;
        case ButtonRelease:
          if (event.xbutton.button == Button1) frame.mouseUp({event.xbutton.x, event.xbutton.y});
          break;
        case DestroyNotify:
          lost = true;
          break;
        default:
          break;
      }
    }
  }

  void show(cairo_surface_t* picture, const CRect& area) override {
    if (lost) return;
    ErrorTrap trap(display);
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    // The window went away under us (the host destroyed its parent first).
    if (trap.failed()) lost = true;
  }

  uintptr_t nativeId() const override { return window; }

 private:
  Display* display;
  Window window;
  cairo_surface_t* target;
  bool lost = false;
};

}  // namespace

std::unique_ptr<FrameWindow> createX11ChildWindow(void* parentHandle, int32_t width,
                                                  int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  const auto parent = static_cast<Window>(reinterpret_cast<uintptr_t>(parentHandle));

  Window child = 0;
  XWindowAttributes parentAttributes{};
  bool failed = false;
  {
    ErrorTrap trap(display);
    // The child takes the parent's depth and visual (CopyFromParent), which
    // the cairo surface must know.
    failed = XGetWindowAttributes(display, parent, &parentAttributes) == 0 || trap.failed();
    if (!failed) {
      XSetWindowAttributes attributes{};
      attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                              Button1MotionMask | StructureNotifyMask;
      attributes.background_pixmap = None;
      child = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
      XMapWindow(display, child);
      // The round trip also makes the window exist for the host before the
      // editor's open returns.
      failed = trap.failed();
    }
  }
  if (failed) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<X11ChildWindow>(display, child, parentAttributes.visual, width, height);
}
