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
  // Throws EffectHostError when the plug-in writes no picture.
  virtual void writeSnapshot(const std::string& path) = 0;
};
