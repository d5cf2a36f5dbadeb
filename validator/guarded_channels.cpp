/*
 * Fills channel buffers with a marker value and later reads them to tell which samples were
 * written. Markers gone from outside the block show stray writes; markers still inside it show
 * samples left out.
 */
#include "validator/guarded_channels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

const float kMarker = std::bit_cast<float>(uint32_t{0x7fc0dead});

// Compares bits, because the marker is a NaN and so never equal to itself as a float.
bool isMarker(float x) { return std::bit_cast<uint32_t>(x) == 0x7fc0deadu; }

}  // namespace

GuardedChannels::GuardedChannels(int channels, int capacity)
    : buffers(channels, capacity, kGuard, kMarker) {}

void GuardedChannels::fillWithMarker() { buffers.fill(kMarker); }

void GuardedChannels::copyFrom(const GuardedChannels& other, int frames) {
  for (int c = 0; c < std::min(channels(), other.channels()); ++c)
    std::memcpy(channel(c), other.channel(c), static_cast<std::size_t>(frames) * sizeof(float));
}

// Checks the guard in front, then everything behind the first frames samples: unused capacity as
// well as the rest of the storage.
bool GuardedChannels::untouchedFrom(int frames) const {
  for (int c = 0; c < channels(); ++c) {
    const std::vector<float>& samples = buffers.storageOf(c);
    for (int i = 0; i < kGuard; ++i)
      if (!isMarker(samples[static_cast<std::size_t>(i)])) return false;
    for (std::size_t i = static_cast<std::size_t>(kGuard + frames); i < samples.size(); ++i)
      if (!isMarker(samples[i])) return false;
  }
  return true;
}

bool GuardedChannels::overwritten(int frames, int count) const {
  for (int c = 0; c < count; ++c)
    for (int i = 0; i < frames; ++i)
      if (isMarker(channel(c)[i])) return false;
  return true;
}

bool sameBits(const float* a, const float* b, int frames) {
  return std::memcmp(a, b, static_cast<std::size_t>(frames) * sizeof(float)) == 0;
}
