// A VST 2.4 effect's editor opened without a parent window for a render.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/effect/offscreen_editor.h"

class VstEffect;

// Through effEditOpen with a null parent, effEditIdle, and the content-scale
// and snapshot requests of our vendor-specific opcodes.
class VstOffscreenEditor : public OffscreenEditor {
 public:
  // Throws EffectHostError when the plug-in has no editor or cannot open it, or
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
