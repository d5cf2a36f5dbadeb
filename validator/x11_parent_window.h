// The host side of X11 embedding: one display connection, as a host has,
// and a top-level window per editor opening for the editor to embed into.
#pragma once

#include <memory>

class X11ParentWindow;

class X11HostDisplay {
 public:
  // Null when no display can be opened (DISPLAY unset, or the server refuses).
  static std::unique_ptr<X11HostDisplay> open();
  ~X11HostDisplay();
  X11HostDisplay(const X11HostDisplay&) = delete;
  X11HostDisplay& operator=(const X11HostDisplay&) = delete;

  std::unique_ptr<X11ParentWindow> createWindow(int width, int height);
  // Reads and drops the events of this connection, as a host's loop would.
  void pumpEvents();

 private:
  struct Connection;
  explicit X11HostDisplay(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection;
  friend class X11ParentWindow;
};

class X11ParentWindow {
 public:
  ~X11ParentWindow();
  X11ParentWindow(const X11ParentWindow&) = delete;
  X11ParentWindow& operator=(const X11ParentWindow&) = delete;

  // The window id, as effEditOpen takes it on X11.
  void* handle() const;

 private:
  friend class X11HostDisplay;
  X11ParentWindow(X11HostDisplay& display, unsigned long window);
  X11HostDisplay& display;
  unsigned long window;
};
