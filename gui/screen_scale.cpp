/*
 * Picks the desktop scale from text hints, the environment before the X server's resources.
 * numberIn reduces missing or malformed text to 0, which the callers read as "no hint" and pass
 * over.
 */
#include "gui/screen_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kSmallest = 1.0;
constexpr double kLargest = 3.0;
constexpr double kDotsPerInchAtOne = 96.0;

// A positive finite number that is the whole text, or 0.
double numberIn(const char* text) {
  if (text == nullptr || *text == '\0') return 0.0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Trailing text such as "2x" is refused. The negated comparison also catches NaN, and the upper
  // bound catches infinity.
  if (end == text || *end != '\0' || !(value > 0.0) || value > 1e6) return 0.0;
  return value;
}

// Xft.dpi as the X server's resource database holds it, or empty.
std::string xftDpiOfDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  std::string dpi;
  if (const char* resources = XResourceManagerString(display)) {
    XrmInitialize();
    if (XrmDatabase database = XrmGetStringDatabase(resources)) {
      char* type = nullptr;
      XrmValue found{};
      // The copy is bounded by the resource's size and stops at a terminator; it must precede
      // destroying the database that holds the text.
      if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &found) && found.addr)
        dpi.assign(found.addr, strnlen(found.addr, found.size));
      XrmDestroyDatabase(database);
    }
  }
  XCloseDisplay(display);
  return dpi;
}

}  // namespace

double screenScaleFromHints(const char* gdkScale, const char* xftDpi) {
  double scale = numberIn(gdkScale);
  // A dpi of 144 gives 1.5; 48 gives 0.5, which the clamp raises to 1.
  if (scale == 0.0) scale = numberIn(xftDpi) / kDotsPerInchAtOne;
  if (scale == 0.0) return kSmallest;
  return std::clamp(scale, kSmallest, kLargest);
}

double screenScale() {
  const char* gdkScale = std::getenv("GDK_SCALE");
  // A usable GDK_SCALE settles the result without opening a display connection.
  if (numberIn(gdkScale) > 0.0) return screenScaleFromHints(gdkScale, nullptr);
  const std::string dpi = xftDpiOfDisplay();
  return screenScaleFromHints(nullptr, dpi.empty() ? nullptr : dpi.c_str());
}
