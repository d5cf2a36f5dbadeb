// How two audio files differ, sample by sample: their shapes, whether every
// sample is the same, and the difference's peak, RMS and first place. Read
// in blocks as doubles, so that a file of any length and any sample format
// compares exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AudioShape {
  int64_t frames = 0;
  int sampleRate = 0;
  int channels = 0;
  bool operator==(const AudioShape&) const = default;
};

struct AudioDifference {
  AudioShape a;
  AudioShape b;
  // Over the frames and channels both have.
  bool samplesEqual = true;
  double peak = 0.0;
  double rms = 0.0;
  // The first frame (from 0) and channel (from 1) where they differ.
  std::optional<int64_t> firstFrame;
  int firstChannel = 0;

  bool sameShape() const { return a == b; }
};

// Throws ToolError naming a file that cannot be read.
AudioDifference compareAudioFiles(const std::string& pathA, const std::string& pathB);
