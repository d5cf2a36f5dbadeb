// The plug-in's editor opened without a parent window during a render: idled
// as the audio advances, so that it takes in meters and traces as a GUI thread
// would, and asked for a PNG picture of itself at the end.
#pragma once

#include <cstdint>
#include <string>

#include "tools/plugin_instance.h"

class OffscreenEditor {
 public:
  // Throws ToolError when the plug-in has no editor or cannot open it.
  OffscreenEditor(const PluginInstance& plugin, double sampleRate);
  ~OffscreenEditor();
  OffscreenEditor(const OffscreenEditor&) = delete;
  OffscreenEditor& operator=(const OffscreenEditor&) = delete;

  // Called after every block; idles the editor every 20 ms of audio, about as
  // often as hosts idle their editors in real time.
  void advance(int64_t frames);
  void idle() const;
  // Throws ToolError when the plug-in writes no picture.
  void writeSnapshot(const std::string& path) const;

 private:
  const PluginInstance& plugin;
  int64_t idleInterval;
  int64_t sinceIdle = 0;
};
