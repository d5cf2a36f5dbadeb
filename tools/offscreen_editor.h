// The plug-in's editor opened without a parent window during a render: idled
// as the audio advances, so that it takes in meters and traces as a GUI thread
// would, and asked for a PNG picture of itself at the end.
#pragma once

#include <cstdint>
#include <string>

class OffscreenEditor {
 public:
  virtual ~OffscreenEditor() = default;
  // Called after every block; idles the editor every 20 ms of audio, about as
  // often as hosts idle their editors in real time.
  virtual void advance(int64_t frames) = 0;
  virtual void idle() = 0;
  // Throws ToolError when the plug-in writes no picture.
  virtual void writeSnapshot(const std::string& path) = 0;
};

class VstEffect;

// Through effEditOpen with a null parent, effEditIdle, and the content-scale
// and snapshot requests of our vendor-specific opcodes.
class VstOffscreenEditor : public OffscreenEditor {
 public:
  // Throws ToolError when the plug-in has no editor or cannot open it, or
  // cannot draw it at a scale other than 1. The scale is asked for before the
  // editor opens, 1 too, so that the picture does not follow whatever scale
  // the plug-in would take by itself.
  VstOffscreenEditor(const VstEffect& effect, double sampleRate, double scale);
  ~VstOffscreenEditor() override;
  VstOffscreenEditor(const VstOffscreenEditor&) = delete;
  VstOffscreenEditor& operator=(const VstOffscreenEditor&) = delete;

  void advance(int64_t frames) override;
  void idle() override;
  void writeSnapshot(const std::string& path) override;

 private:
  const VstEffect& plugin;
  int64_t idleInterval;
  int64_t sinceIdle = 0;
};
