/*
 * Keeps one sample vector per channel and a table of pointers just past each leading guard zone.
 */
#include "hosts/effect/channel_buffers.h"

#include <algorithm>

// With 4 frames and 2 guard frames a channel stores 8 samples, and its pointer starts at index 2.
ChannelBuffers::ChannelBuffers(int channels, int frames, int guardFrames, float fill)
    : frameCount(frames), guard(guardFrames),
      storage(static_cast<std::size_t>(channels),
              std::vector<float>(static_cast<std::size_t>(frames + 2 * guardFrames), fill)) {
  for (auto& samples : storage) pointerTable.push_back(samples.data() + guard);
}

void ChannelBuffers::fill(float value) {
  for (auto& samples : storage) std::fill(samples.begin(), samples.end(), value);
}

// Leaves the guard zones as they are, unlike fill; fromFrame must lie within 0 and frameCount.
void ChannelBuffers::silence(int fromFrame) {
  for (float* samples : pointerTable) std::fill(samples + fromFrame, samples + frameCount, 0.0f);
}
