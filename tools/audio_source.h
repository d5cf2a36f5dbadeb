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
  // 1 (mono) or 2 (stereo); 0 for the silent length an instrument plays over.
  virtual int channels() const = 0;
  // Reads up to `frames` frames into one array per channel; fewer than asked
  // means the input has ended. Throws ToolError on a read error.
  virtual int64_t read(float* const* channels, int64_t frames) = 0;
};
