// Where a render gets its input: an audio file or the built-in demo loop.
#pragma once

#include <cstdint>

#include "tools/command_line.h"

class AudioSource {
 public:
  virtual ~AudioSource() = default;

  virtual double sampleRate() const = 0;
  // As far as known in advance; used for the progress display only.
  virtual int64_t expectedFrames() const = 0;
  // The sample format an output keeps unless --format says otherwise.
  virtual SampleFormat naturalFormat() const = 0;
  // Reads up to `frames` stereo frames (mono input on both channels); fewer
  // than asked means the input has ended. Throws ToolError on a read error.
  virtual int64_t read(float* left, float* right, int64_t frames) = 0;
};
