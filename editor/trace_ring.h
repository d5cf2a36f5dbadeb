// Trace values on their way from the audio thread to the GUI thread: a fixed
// ring of floats with one writer and one reader, without locks or allocation.
// The engine is the only writer; should a second thread send at the same
// moment, the producer claim makes it drop its value instead of corrupting the
// ring or waiting. A value that finds the ring full is dropped as well (at the
// engine's 100 values a second that takes ten seconds without idle calls).
#pragma once

#include <atomic>
#include <cstdint>

class TraceRing {
 public:
  static constexpr uint32_t kCapacity = 1024;

  // Any thread; never waits. Returns false when the value was dropped.
  bool push(float value) {
    if (claimed.test_and_set(std::memory_order_acquire)) return false;
    const uint32_t at = written.load(std::memory_order_relaxed);
    const bool room = at - read.load(std::memory_order_acquire) < kCapacity;
    if (room) {
      slots[at % kCapacity] = value;
      written.store(at + 1, std::memory_order_release);
    }
    claimed.clear(std::memory_order_release);
    return room;
  }

  // The reader's thread only: hands every queued value, oldest first, to take.
  template <typename Take>
  void drain(Take&& take) {
    const uint32_t end = written.load(std::memory_order_acquire);
    uint32_t at = read.load(std::memory_order_relaxed);
    for (; at != end; ++at) take(slots[at % kCapacity]);
    read.store(at, std::memory_order_release);
  }

  // The reader's thread only: drops every queued value.
  void discard() { read.store(written.load(std::memory_order_acquire), std::memory_order_release); }

 private:
  static_assert((kCapacity & (kCapacity - 1)) == 0, "the counters wrap at a multiple of it");

  std::atomic_flag claimed = ATOMIC_FLAG_INIT;
  std::atomic<uint32_t> written{0};
  std::atomic<uint32_t> read{0};
  float slots[kCapacity] = {};
};
