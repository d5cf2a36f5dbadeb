// How the effect shares state between threads.
//
// The host may call setParameter, setProgram and resume on its user-interface
// thread while the audio thread runs a block, and the audio thread writes some
// of the same fields (the sweep position, the MIDI offsets, the LFO rate after
// a tempo fetch). Every field that more than one thread touches is a Relaxed<T>:
// a std::atomic accessed with memory_order_relaxed. Each load and store is then
// a single indivisible access, so no thread can see a torn value and there is
// no data race in the language's sense, while on x86-64 and arm64 the accesses
// compile to the same plain loads and stores a float field would, so the
// per-sample loop pays nothing for it. No ordering between fields is promised:
// a group of related settings (say attackEnd and attackStep) may be seen half
// updated for one sample, which the audio path tolerates by design (the seven
// audible settings are slewed), and a change is visible from the next sample on.
// Locks are out of the question on the audio thread; a hand-over at block
// boundaries would delay changes by a block, which automation between
// sub-blocks must not see.
//
// Fields only the audio thread touches stay plain.
#pragma once

#include <atomic>

template <typename T>
class Relaxed {
 public:
  constexpr Relaxed(T initial = T()) noexcept : value(initial) {}
  Relaxed(const Relaxed& other) noexcept : value(other.load()) {}
  Relaxed& operator=(const Relaxed& other) noexcept {
    store(other.load());
    return *this;
  }
  Relaxed& operator=(T next) noexcept {
    store(next);
    return *this;
  }

  operator T() const noexcept { return load(); }
  T load() const noexcept { return value.load(std::memory_order_relaxed); }
  void store(T next) noexcept { value.store(next, std::memory_order_relaxed); }

 private:
  std::atomic<T> value;
  static_assert(std::atomic<T>::is_always_lock_free, "shared fields must be lock-free");
};
