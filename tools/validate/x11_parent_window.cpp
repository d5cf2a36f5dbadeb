/*
 * Gives an editor a mapped parent window on an X11 connection of its own. The connection opens in
 * create, lives as long as the object and closes with it; in between, the owner calls pumpEvents
 * to empty its event queue.
 */
#include "tools/validate/x11_parent_window.h"

#include <X11/Xlib.h>

#include <cstdint>

// Defined here so that users of the header do not pull in Xlib and its macros.
struct X11ParentWindow::Connection {
  Display* display = nullptr;
  Window window = 0;
};

std::unique_ptr<X11ParentWindow> X11ParentWindow::create(int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  const int screen = DefaultScreen(display);
  connection->window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                           static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                           BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, connection->window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, connection->window);
  // Waits until the server has handled the requests, so the window exists before its id is used
  // from another connection.
  XSync(display, False);
  // The constructor is private, which make_unique could not call.
  return std::unique_ptr<X11ParentWindow>(new X11ParentWindow(std::move(connection)));
}

X11ParentWindow::X11ParentWindow(std::unique_ptr<Connection> c) : connection(std::move(c)) {}

X11ParentWindow::~X11ParentWindow() {
  // The window goes first, as destroying it needs the open connection.
  XDestroyWindow(connection->display, connection->window);
  XCloseDisplay(connection->display);
}

void* X11ParentWindow::handle() const {
  // The pointer carries the window id as a number; it is not an address to read from.
  return reinterpret_cast<void*>(static_cast<uintptr_t>(connection->window));
}

void X11ParentWindow::pumpEvents() {
  // XNextEvent blocks on an empty queue, so it is called only while events are pending.
  while (XPending(connection->display) > 0) {
    XEvent event;
    XNextEvent(connection->display, &event);
  }
}

bool x11DisplayAvailable() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}
