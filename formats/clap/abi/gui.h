// The plug-in's editor. On Linux the host hands an X11 window to embed into;
// sizes are physical pixels there, and setScale passes the host's scale
// factor. The host opens an editor in this order: isApiSupported, create,
// setScale, canResize, getSize (or setSize), setParent, show; later hide or
// show again, and destroy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clap/abi/plugin.h"

namespace clap {

inline constexpr char kExtGui[] = "clap.gui";
inline constexpr char kWindowApiX11[] = "x11";

using XWindowId = unsigned long;

struct Window {
  // kWindowApiX11, or another system's name.
  const char* api;
  union {
    XWindowId x11;
    // Handles of the other systems.
    void* pointer;
  };
};

struct GuiResizeHints {
  bool canResizeHorizontally;
  bool canResizeVertically;
  bool preserveAspectRatio;
  uint32_t aspectRatioWidth;
  uint32_t aspectRatioHeight;
};

// Every call is [main]. The resize calls apply to embedded editors only.
struct PluginGui {
  bool (*isApiSupported)(const Plugin* plugin, const char* api, bool isFloating);
  // Points api at one of the constants above.
  bool (*getPreferredApi)(const Plugin* plugin, const char** api, bool* isFloating);
  bool (*create)(const Plugin* plugin, const char* api, bool isFloating);
  void (*destroy)(const Plugin* plugin);
  // 2 is twice the base size. False: the plug-in ignores it.
  bool (*setScale)(const Plugin* plugin, double scale);
  bool (*getSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*canResize)(const Plugin* plugin);
  bool (*getResizeHints)(const Plugin* plugin, GuiResizeHints* hints);
  // Moves the size to the nearest one the editor can take, without resizing.
  bool (*adjustSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*setSize)(const Plugin* plugin, uint32_t width, uint32_t height);
  bool (*setParent)(const Plugin* plugin, const Window* window);
  // Floating editors only.
  bool (*setTransient)(const Plugin* plugin, const Window* window);
  void (*suggestTitle)(const Plugin* plugin, const char* title);
  bool (*show)(const Plugin* plugin);
  bool (*hide)(const Plugin* plugin);
};

// Every call may come from any thread.
struct HostGui {
  void (*resizeHintsChanged)(const Host* host);
  // True: the host took the new size and calls no setSize for it.
  bool (*requestResize)(const Host* host, uint32_t width, uint32_t height);
  bool (*requestShow)(const Host* host);
  bool (*requestHide)(const Host* host);
  // A floating window closed, or the window system was lost; with
  // wasDestroyed the host answers with PluginGui::destroy.
  void (*closed)(const Host* host, bool wasDestroyed);
};

static_assert(sizeof(Window) == 16);
static_assert(offsetof(Window, x11) == 8);
static_assert(sizeof(XWindowId) == 8);
static_assert(sizeof(GuiResizeHints) == 12);
static_assert(offsetof(GuiResizeHints, canResizeVertically) == 1);
static_assert(offsetof(GuiResizeHints, preserveAspectRatio) == 2);
static_assert(offsetof(GuiResizeHints, aspectRatioWidth) == 4);
static_assert(offsetof(GuiResizeHints, aspectRatioHeight) == 8);
static_assert(sizeof(PluginGui) == 120);
static_assert(offsetof(PluginGui, create) == 16);
static_assert(offsetof(PluginGui, setScale) == 32);
static_assert(offsetof(PluginGui, getSize) == 40);
static_assert(offsetof(PluginGui, canResize) == 48);
static_assert(offsetof(PluginGui, setSize) == 72);
static_assert(offsetof(PluginGui, setParent) == 80);
static_assert(offsetof(PluginGui, show) == 104);
static_assert(offsetof(PluginGui, hide) == 112);
static_assert(sizeof(HostGui) == 40);
static_assert(offsetof(HostGui, requestResize) == 8);
static_assert(offsetof(HostGui, closed) == 32);

}  // namespace clap
