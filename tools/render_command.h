// `drovanelle render`: an input file or the demo through the plug-in, or a
// chain of plug-ins, into an output file, with host time, MIDI, automation and
// an editor snapshot as asked; an instrument from a MIDI file alone.
#pragma once

#include <cstdint>

#include "tools/command_line.h"

// Told how far a render has come, e.g. by a batch that shows its own progress.
class RenderObserver {
 public:
  virtual ~RenderObserver() = default;
  virtual void renderStarted(int64_t expectedFrames, double sampleRate) = 0;
  virtual void renderAdvanced(int64_t framesDone) = 0;
};

// Throws ToolError; returns only when every output is in place.
void runRender(const RenderOptions& options, RenderObserver* observer = nullptr);

// Loads the plug-in and applies the settings as a render at this rate does,
// without audio. Throws ToolError for whatever such a render would refuse,
// UsageError for a mistake in its values or automation.
void checkRenderSettings(const RenderOptions& options, double sampleRate);
