// Audio buffers as a host hands them to an effect's processing call: one array of
// frames per channel and the array of channel pointers. Optional guard zones
// before and after each channel, filled like the rest, show writes outside
// the frames an effect was given.
#pragma once

#include <vector>

class ChannelBuffers {
 public:
  ChannelBuffers(int channels, int frames, int guardFrames = 0, float fill = 0.0f);
  ChannelBuffers(const ChannelBuffers&) = delete;
  ChannelBuffers& operator=(const ChannelBuffers&) = delete;
  // Moving keeps the samples where they are, so the pointers stay valid.
  ChannelBuffers(ChannelBuffers&&) = default;
  ChannelBuffers& operator=(ChannelBuffers&&) = default;

  int channels() const { return static_cast<int>(pointerTable.size()); }
  int frames() const { return frameCount; }
  float* channel(int c) { return pointerTable[static_cast<std::size_t>(c)]; }
  const float* channel(int c) const { return pointerTable[static_cast<std::size_t>(c)]; }
  // One pointer per channel, to its first usable frame; null without channels.
  float** pointers() { return pointerTable.empty() ? nullptr : pointerTable.data(); }

  // Every sample, guard zones included.
  void fill(float value);
  // Zeroes every channel from the frame on.
  void silence(int fromFrame = 0);
  // The samples of a channel, guard zones included, for checks that look at
  // them.
  const std::vector<float>& storageOf(int c) const { return storage[static_cast<std::size_t>(c)]; }
  int guardFrames() const { return guard; }

 private:
  int frameCount;
  int guard;
  std::vector<std::vector<float>> storage;
  std::vector<float*> pointerTable;
};
