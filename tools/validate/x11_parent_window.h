// A host's top-level window for the editor to embed into, on the validator's
// own X11 connection. Unavailable when no display can be opened.
#pragma once

#include <memory>

class X11ParentWindow {
 public:
  // Null when there is no display (DISPLAY unset, or the server refuses).
  static std::unique_ptr<X11ParentWindow> create(int width, int height);
  ~X11ParentWindow();
  X11ParentWindow(const X11ParentWindow&) = delete;
  X11ParentWindow& operator=(const X11ParentWindow&) = delete;

  // The window id, as effEditOpen takes it on X11.
  void* handle() const;
  // Reads and drops the events of this connection, as a host's loop would.
  void pumpEvents();

 private:
  struct Connection;
  explicit X11ParentWindow(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection;
};

// Whether an X11 display can be opened at all.
bool x11DisplayAvailable();
