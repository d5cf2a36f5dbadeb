/*
 * Opens a connection to the X server and creates mapped top-level windows on it, whose ids an
 * editor can take as its parent. A window refers to the display object and uses its connection
 * when destroyed, so windows must go before the display that made them.
 */
#include "validator/x11_parent_window.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// A server that accepts connections slowly (Xvfb under a burst of them)
// refuses some for a moment; a host would simply try again.
Display* openDisplayPatiently() {
  // Twenty attempts with 20 ms after each sleep for at most 400 ms in total.
  constexpr int kAttempts = 20;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (Display* display = XOpenDisplay(nullptr)) return display;
    // With no display name at all, waiting can't help, so the first failure is final.
    if (attempt == 0 && XDisplayName(nullptr)[0] == '\0') return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

}  // namespace

// Defined here so that the header needs no Xlib.
struct X11HostDisplay::Connection {
  Display* display = nullptr;
};

std::unique_ptr<X11HostDisplay> X11HostDisplay::open() {
  Display* display = openDisplayPatiently();
  if (display == nullptr) return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  return std::unique_ptr<X11HostDisplay>(new X11HostDisplay(std::move(connection)));
}

X11HostDisplay::X11HostDisplay(std::unique_ptr<Connection> c) : connection(std::move(c)) {}

X11HostDisplay::~X11HostDisplay() { XCloseDisplay(connection->display); }

std::unique_ptr<X11ParentWindow> X11HostDisplay::createWindow(int width, int height) {
  Display* display = connection->display;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                            BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  // Waits until the server has handled the requests, so that an editor using another connection
  // finds the window.
  XSync(display, False);
  return std::unique_ptr<X11ParentWindow>(new X11ParentWindow(*this, window));
}

void X11HostDisplay::pumpEvents() {
  Display* display = connection->display;
  // XNextEvent blocks on an empty queue, hence the test first.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

X11ParentWindow::X11ParentWindow(X11HostDisplay& host, unsigned long id) : display(host), window(id) {}

X11ParentWindow::~X11ParentWindow() {
  Display* connection = display.connection->display;
  XDestroyWindow(connection, window);
  XSync(connection, False);
}

void* X11ParentWindow::handle() const {
  // The pointer carries the id as a number and must not be dereferenced.
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}
