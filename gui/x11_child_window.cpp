// The X11 backend: a child window of the host's window on a display connection
// of our own, so nothing we do interferes with the host's own use of Xlib.
// Events are read only from the frame's idle processing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <bit>
#include <cstdint>

#include "gui/cframe.h"
#include "gui/frame_window.h"

namespace {

// Xlib reports protocol errors to one process-wide handler whose default
// exits the process, and a host may destroy its window (and so ours) before it
// closes the editor. Every call on our connection therefore runs inside a
// trap: errors on our connection are recorded instead, and errors on any other
// connection go on to the handler that was installed before. An error reaches
// a handler only when Xlib reads the connection, and only our own calls read
// ours, so every error of ours arrives inside some trap: at the latest in the
// next idle's event reading. Showing the picture thus needs no round trip;
// making and destroying the window end with one, which settle makes.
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
    XSetErrorHandler(handlerBefore);
    trappedDisplay = nullptr;
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Whether an error arrived while the trap was set, from this stretch's
  // requests or from earlier ones.
  bool failed() const { return errorTrapped; }
  // Has every request made so far answered (a round trip, unless the server
  // has already processed the last one), then tells whether any failed.
  bool settle() {
    if (XNextRequest(display) - 1 != XLastKnownRequestProcessed(display)) XSync(display, False);
    return errorTrapped;
  }

 private:
  Display* display;
};

// Whether the window takes the picture's pixels as they are: 32-bit words
// 0x00RRGGBB in the machine's byte order, which a true-colour visual of depth
// 24 or 32 with 8-bit red, green and blue at those places stores in 32 bits.
// Then XPutImage sends the picture's rows straight from its memory; any other
// visual goes through cairo, which converts.
bool takesPicturePixels(Display* display, const Visual* visual, int depth) {
  if (visual->c_class != TrueColor || (depth != 24 && depth != 32)) return false;
  if (visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
    return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool wordPerPixel = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) wordPerPixel = formats[i].bits_per_pixel == 32;
  if (formats) XFree(formats);
  return wordPerPixel;
}

class X11ChildWindow final : public FrameWindow {
 public:
  X11ChildWindow(Display* connection, Window child, Visual* visual, int windowDepth,
                 int32_t width, int32_t height)
      : display(connection), window(child), depth(windowDepth) {
    if (takesPicturePixels(connection, visual, windowDepth))
      gc = XCreateGC(connection, child, 0, nullptr);
    else
      target = cairo_xlib_surface_create(connection, child, visual, width, height);
  }

  ~X11ChildWindow() override {
    {
      ErrorTrap trap(display);
      if (target) {
        // cairo keeps per-display state until its device is finished;
        // finishing it before the connection closes releases that state.
        cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(target));
        cairo_surface_destroy(target);
        cairo_device_finish(device);
        cairo_device_destroy(device);
      }
      if (gc) XFreeGC(display, gc);
      if (!lost) XDestroyWindow(display, window);
      trap.settle();
    }
    XCloseDisplay(display);
  }

  void dispatchEvents(CFrame& frame) override {
    ErrorTrap trap(display);
    // Also where the errors of the last pictures shown arrive.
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
          else if (event.xbutton.button == Button3)
            frame.contextClick({event.xbutton.x, event.xbutton.y});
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
    // The window went away under us (the host destroyed its parent first).
    if (trap.failed()) lost = true;
  }

  void show(cairo_surface_t* picture, const CRegion& area) override {
    if (lost) return;
    ErrorTrap trap(display);
    if (gc)
      putImage(picture, area);
    else
      paintWithCairo(picture, area);
    XFlush(display);
    if (trap.failed()) lost = true;
  }

  void resize(int32_t width, int32_t height) override {
    if (lost || width <= 0 || height <= 0) return;
    ErrorTrap trap(display);
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (target) cairo_xlib_surface_set_size(target, width, height);
    // The frame's next picture is another image, perhaps at the same address.
    described = nullptr;
    XFlush(display);
    if (trap.failed()) lost = true;
  }

  uintptr_t nativeId() const override { return window; }

 private:
  void putImage(cairo_surface_t* picture, const CRegion& area) {
    if (picture != described && !describe(picture)) return;
    for (int32_t i = 0; i < area.rectangleCount(); ++i) {
      const CRect r = area.rectangle(i);
      XPutImage(display, window, gc, &image, r.left, r.top, r.left, r.top,
                static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()));
    }
  }

  // The picture's memory as an image Xlib sends from.
  bool describe(cairo_surface_t* picture) {
    image = {};
    image.width = cairo_image_surface_get_width(picture);
    image.height = cairo_image_surface_get_height(picture);
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(picture));
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = cairo_image_surface_get_stride(picture);
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0xff00;
    image.blue_mask = 0xff;
    described = XInitImage(&image) != 0 ? picture : nullptr;
    return described != nullptr;
  }

  void paintWithCairo(cairo_surface_t* picture, const CRegion& area) {
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, picture, 0, 0);
    for (int32_t i = 0; i < area.rectangleCount(); ++i) {
      const CRect r = area.rectangle(i);
      cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
  }

  Display* display;
  Window window;
  int depth;
  // One of the two ways to the screen.
  GC gc = nullptr;
  cairo_surface_t* target = nullptr;
  // The picture image describes.
  cairo_surface_t* described = nullptr;
  XImage image{};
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
    failed = XGetWindowAttributes(display, parent, &parentAttributes) == 0 || trap.settle();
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
      failed = trap.settle();
    }
  }
  if (failed) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<X11ChildWindow>(display, child, parentAttributes.visual,
                                          parentAttributes.depth, width, height);
}
