#include "tests/support/x11_test_display.h"

#include <chrono>
#include <thread>

Display* testDisplay() {
  static Display* display = [] {
    Display* opened = nullptr;
    for (int attempt = 0; attempt < 100 && opened == nullptr; ++attempt) {
      opened = XOpenDisplay(nullptr);
      if (opened == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return opened;
  }();
  return display;
}

void sendButtonEvent(Display* display, Window window, int type, int x, int y, unsigned state,
                     long mask) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.time = CurrentTime;
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.x_root = x;
  event.xbutton.y_root = y;
  event.xbutton.state = state;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  XSendEvent(display, window, False, mask, &event);
  XSync(display, False);
}

bool idleUntil(const std::function<bool()>& condition, const std::function<void()>& idle) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
