// Channels of audio with guard zones before and after, filled with a marker,
// so that a write outside the frames the effect was given shows.
#pragma once

#include <cstdint>

#include "hosts/effect/channel_buffers.h"

class GuardedChannels {
 public:
  GuardedChannels(int channels, int capacity);

  int channels() const { return buffers.channels(); }
  float* channel(int c) { return buffers.channel(c); }
  const float* channel(int c) const { return buffers.channel(c); }
  float** pointers() { return buffers.pointers(); }
  // Sets every usable sample to the marker (a NaN the effect cannot produce by
  // chance), so that a sample the effect fails to write shows as NaN.
  void fillWithMarker();
  // The first frames of the channels both have.
  void copyFrom(const GuardedChannels& other, int frames);
  // True while the guard zones and the samples from frames on still hold the
  // marker, in every channel.
  bool untouchedFrom(int frames) const;
  // True when no sample of the first frames of the first `count` channels
  // still holds the marker.
  bool overwritten(int frames, int count) const;

 private:
  static constexpr int kGuard = 64;
  ChannelBuffers buffers;
};

bool sameBits(const float* a, const float* b, int frames);
