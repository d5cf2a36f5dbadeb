// The audio thread must never allocate: this file replaces the global
// allocation functions of the test executable, whose exported definitions the
// loaded plug-in binds to as well, and counts every allocation made while a
// watch is armed.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "params/parameter_ids.h"
#include "tests/support/plugin_host.h"

namespace {

// Globals, because operator new has no other way to learn of a watch, and atomic, because any
// thread may allocate. Their initial values are constants, so allocations made before main find
// the flag false.
std::atomic<bool> watching{false};
std::atomic<int> allocations{0};
// Return addresses of the first allocations seen while watching.
std::array<std::atomic<void*>, 64> callers{};

// Must not allocate, as it runs inside operator new and would call itself. fetch_add gives
// concurrent callers different slots; the 65th allocation and later ones are counted without a
// caller.
void noteAllocation(void* caller) {
  if (!watching.load(std::memory_order_relaxed)) return;
  const int n = allocations.fetch_add(1, std::memory_order_relaxed);
  if (n < static_cast<int>(callers.size())) callers[n].store(caller, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
  // malloc may answer a size of 0 with null, which allocateOrThrow would take for failure.
  if (size == 0) size = 1;
  return std::malloc(size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* p = nullptr;
  // posix_memalign wants a power of two that is a multiple of the pointer size, so an alignment of
  // 4 becomes 8 on a 64-bit system. Its memory is released with free, like that of malloc.
  if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, size ? size : 1) != 0)
    return nullptr;
  return p;
}

void* allocateOrThrow(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  if (void* p = allocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

// The return address is taken in the operator itself: inside a helper it could point back into
// this file rather than at the code that asked for memory.
void* operator new(std::size_t size) {
  noteAllocation(__builtin_return_address(0));
  return allocateOrThrow(size);
}
// Replaced separately, since the library's own array form calls the plain one and the caller noted
// would then lie in the C++ library.
void* operator new[](std::size_t size) {
  noteAllocation(__builtin_return_address(0));
  return allocateOrThrow(size);
}
// The nothrow forms report failure with null; they are noexcept, so an exception leaving them
// would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  noteAllocation(__builtin_return_address(0));
  return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  noteAllocation(__builtin_return_address(0));
  return allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocateAligned(size, alignment);
}
// Each form ends in free, which matches both malloc and posix_memalign; a form left to the library
// might not pair with the allocators above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// One watch at a time: the counters are global and a new watch resets them.
class AllocationWatch {
 public:
  AllocationWatch() {
    allocations = 0;
    for (auto& c : callers) c = nullptr;
    // Armed last, so that the clearing above cannot wipe out anything this watch has recorded.
    watching = true;
  }
  ~AllocationWatch() { stop(); }
  void stop() { watching = false; }
  int count() const { return allocations.load(); }

  // How many of the recorded allocations were asked for by code in the file
  // whose path ends with the given name.
  int fromLibrary(const std::string& name) const {
    // Call it after stop: the strings built here may allocate and would be recorded themselves.
    int found = 0;
    for (const auto& c : callers) {
      Dl_info info{};
      void* caller = c.load();
      if (caller == nullptr || dladdr(caller, &info) == 0 || info.dli_fname == nullptr) continue;
      const std::string file = info.dli_fname;
      if (file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0)
        ++found;
    }
    return found;
  }
};

// A stack-built event list, as a host hands one over.
struct MidiBatch {
  VstEvents list{};
  // Pointers three to eight. The effect walks list.events past its declared end and must land
  // here, which the static_assert below checks.
  VstEvent* more[6]{};
  VstMidiEvent events[8]{};

  // Takes up to eight messages. The pointers refer to this object's own events, so a copy would
  // still point at the original.
  MidiBatch(std::initializer_list<std::array<unsigned char, 3>> messages) {
    int n = 0;
    for (const auto& m : messages) {
      VstMidiEvent& e = events[n];
      e.type = kVstMidiType;
      e.byteSize = sizeof(VstMidiEvent);
      e.deltaFrames = 7 * n;
      for (int b = 0; b < 3; ++b) e.midiData[b] = static_cast<char>(m[b]);
      ++n;
    }
    list.numEvents = n;
    // The record has room for two pointers; the rest follow it in memory.
    VstEvent** slots = list.events;
    for (int i = 0; i < n; ++i) {
      VstEvent* event = reinterpret_cast<VstEvent*>(&events[i]);
      if (i < 2)
        slots[i] = event;
      else
        more[i - 2] = event;
    }
  }
};
static_assert(offsetof(MidiBatch, more) == offsetof(MidiBatch, list) + sizeof(VstEvents));

// Bursts of decaying noise: transients for the detector, silence in between.
void fillTransients(std::vector<float>& left, std::vector<float>& right, uint32_t& seed,
                    int64_t start) {
  for (std::size_t i = 0; i < left.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    // start runs on from block to block, so a burst continues across block edges; the period of
    // 11025 frames is a quarter second at 44100 Hz.
    const int64_t inBurst = (start + static_cast<int64_t>(i)) % 11025;
    const float envelope = inBurst < 6000 ? std::exp(-static_cast<float>(inBurst) / 900.0f) : 0.0f;
    left[i] = 0.8f * noise * envelope;
    right[i] = -0.7f * noise * envelope;
  }
}

TEST(RealTime, TheWatchSeesThePluginsAllocations) {
  // Armed before the host exists, to record what creating it allocates. Without this check a zero
  // in the next test could also mean that the plug-in uses other allocators.
  AllocationWatch watch;
  PluginHost host;
  watch.stop();
  ASSERT_NE(host.effect(), nullptr);
  // The effect object and its programs come from the plug-in's own code.
  EXPECT_GT(watch.fromLibrary("Drovanelle.so"), 0);
}

TEST(RealTime, BlockPathDoesNotAllocate) {
  PluginHost host;
  ASSERT_NE(host.effect(), nullptr);
  host.startProcessing(44100.0f, 512);

  VstTimeInfo time{};
  time.sampleRate = 44100.0;
  time.tempo = 128.0;
  time.timeSigNumerator = 4;
  time.timeSigDenominator = 4;
  time.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
               kVstTimeSigValid;

  std::vector<float> left(512);
  std::vector<float> right(512);
  uint32_t seed = 1;
  int64_t position = 0;
  MidiBatch notes{{0x90, 64, 100}, {0xE0, 0, 80}, {0xB0, 101, 0}, {0xB0, 100, 0},
                  {0xB0, 6, 7},    {0x90, 60, 0}, {0x80, 64, 0}};
  MidiBatch reset{{0xB0, 123, 0}, {0xB0, 121, 0}};

  int total = 0;
  for (VstInt32 program = 0; program <= 8; ++program) {
    host.dispatch(effSetProgram, 0, program);
    // Set after the program change, which may bring its own values for these parameters.
    host.setParameter(kMidiTrig, 1.0f);
    host.setParameter(kMidiTrack, 1.0f);
    host.setParameter(kMidiVeloc, 1.0f);
    for (int withTime = 0; withTime < 2; ++withTime) {
      if (withTime) {
        host.setTimeInfo(time);
      } else {
        host.clearTimeInfo();
      }
      for (int block = 0; block < 60; ++block) {
        fillTransients(left, right, seed, position);
        // At 128 beats a minute a quarter note lasts 20671.875 frames, so position 512 is about
        // 0.0248 quarter notes.
        time.ppqPos = static_cast<double>(position) * 128.0 / 60.0 / 44100.0;
        time.barStartPos = std::floor(time.ppqPos / 4.0) * 4.0;
        if (withTime) host.setTimeInfo(time);
        float* channels[2] = {left.data(), right.data()};
        // Starts after the test's own preparation, so that filling the buffers and setting the
        // time are not counted.
        AllocationWatch watch;
        if (block % 8 == 0) host.dispatch(effProcessEvents, 0, 0, &notes.list);
        if (block % 8 == 5) host.dispatch(effProcessEvents, 0, 0, &reset.list);
        host.processReplacing(channels, channels, static_cast<VstInt32>(left.size()));
        watch.stop();
        total += watch.count();
        position += static_cast<int64_t>(left.size());
      }
    }
  }
  EXPECT_EQ(total, 0);
}

}  // namespace
