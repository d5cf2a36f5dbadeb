/*
 * Shows which samples of a stereo buffer were written, by filling it with a marker beforehand and
 * looking for that marker afterwards. Both the guard zones around the samples and the processed
 * frames can be checked this way.
 */
#include "tools/validate/guarded_stereo.h"

#include <bit>
#include <cstring>

namespace {

// The marker is a NaN, which never compares equal, even to itself, so isMarker compares bits.
const float kMarker = std::bit_cast<float>(uint32_t{0x7fc0dead});

bool isMarker(float x) { return std::bit_cast<uint32_t>(x) == 0x7fc0deadu; }

}  // namespace

GuardedStereo::GuardedStereo(int capacity) : buffers(2, capacity, kGuard, kMarker) {}

void GuardedStereo::fillWithMarker() { buffers.fill(kMarker); }

void GuardedStereo::copyFrom(const GuardedStereo& other, int frames) {
  for (int c = 0; c < 2; ++c)
    std::memcpy(channel(c), other.channel(c), static_cast<std::size_t>(frames) * sizeof(float));
}

// Checks the guard before the samples, then everything from the given frame to the end of the
// storage, including capacity the block did not use.
bool GuardedStereo::untouchedFrom(int frames) const {
  for (int c = 0; c < 2; ++c) {
    const std::vector<float>& samples = buffers.storageOf(c);
    for (int i = 0; i < kGuard; ++i)
      if (!isMarker(samples[static_cast<std::size_t>(i)])) return false;
    for (std::size_t i = static_cast<std::size_t>(kGuard + frames); i < samples.size(); ++i)
      if (!isMarker(samples[i])) return false;
  }
  return true;
}

// A single marker left within the frames means that sample was never written.
bool GuardedStereo::overwritten(int frames) const {
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i)
      if (isMarker(channel(c)[i])) return false;
  return true;
}

// Compares bits, not values: 0.0 and -0.0 differ, while identical NaNs match.
bool sameBits(const float* a, const float* b, int frames) {
  return std::memcmp(a, b, static_cast<std::size_t>(frames) * sizeof(float)) == 0;
}
