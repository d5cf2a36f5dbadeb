// The scale the user's desktop draws at, from the hints X11 desktops leave:
// GDK_SCALE in the environment (the whole-number factor GTK applications
// take), else Xft.dpi in the X server's resource database over the 96 dots
// per inch of scale 1. Without either, 1. The result is held to 1..3.
#pragma once

// From the two hints as text, either of which may be null (not set).
double screenScaleFromHints(const char* gdkScale, const char* xftDpi);

// From this process's environment and the display in DISPLAY. GUI thread.
double screenScale();
