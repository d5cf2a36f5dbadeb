// A fixed ring from one producer thread to one consumer thread: the main
// thread's parameter edits and gestures on their way into the next process
// or flush call's output list. Neither side waits or allocates; a full ring
// drops the newest entry.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

template <class Entry, std::size_t Capacity>
class EventRing {
  static_assert((Capacity & (Capacity - 1)) == 0, "a power of two");

 public:
  // Producer. False when the ring is full.
  bool push(const Entry& entry) {
    const std::size_t tail = written.load(std::memory_order_relaxed);
    if (tail - read.load(std::memory_order_acquire) == Capacity) return false;
    entries[tail & (Capacity - 1)] = entry;
    written.store(tail + 1, std::memory_order_release);
    return true;
  }
  // Consumer. False when the ring is empty.
  bool pop(Entry& entry) {
    const std::size_t head = read.load(std::memory_order_relaxed);
    if (head == written.load(std::memory_order_acquire)) return false;
    entry = entries[head & (Capacity - 1)];
    read.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<Entry, Capacity> entries{};
  std::atomic<std::size_t> written{0};
  std::atomic<std::size_t> read{0};
};
