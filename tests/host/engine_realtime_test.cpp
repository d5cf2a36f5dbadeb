// The audio thread must never allocate: every allocation made while a watch is
// armed is counted, the loaded plug-in's included.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "params/parameter_ids.h"
#include "tests/support/allocation_watch.h"
#include "tests/support/plugin_host.h"

namespace {

// A stack-built event list, as a host hands one over.
struct MidiBatch {
  // Holds at most eight messages: two pointers in list and six in more. The member order matters,
  // since more has to continue the pointer array of list.
  VstEvents list{};
  VstEvent* more[6]{};
  VstMidiEvent events[8]{};

  // The list points at this object's own events, so a copy would still refer to the original's.
  MidiBatch(std::initializer_list<std::array<unsigned char, 3>> messages) {
    int n = 0;
    for (const auto& m : messages) {
      VstMidiEvent& e = events[n];
      e.type = kVstMidiType;
      e.byteSize = sizeof(VstMidiEvent);
      // Offsets rise by 7 frames, so seven messages end at 42, well within a 512-frame block.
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
// A reader that walks past the second pointer of list must land on more[0]; padding between the
// two would break that.
static_assert(offsetof(MidiBatch, more) == offsetof(MidiBatch, list) + sizeof(VstEvents));

// Bursts of decaying noise: transients for the detector, silence in between.
void fillTransients(std::vector<float>& left, std::vector<float>& right, uint32_t& seed,
                    int64_t start) {
  for (std::size_t i = 0; i < left.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    // A burst starts every 11025 frames, 0.25 s at 44100 Hz. Its envelope is about 0.37 at frame
    // 900 and 0.001 near frame 6000, then exactly zero.
    const int64_t inBurst = (start + static_cast<int64_t>(i)) % 11025;
    const float envelope = inBurst < 6000 ? std::exp(-static_cast<float>(inBurst) / 900.0f) : 0.0f;
    left[i] = 0.8f * noise * envelope;
    right[i] = -0.7f * noise * envelope;
  }
}

// A control for the next test: a count of zero there means something only if the watch sees
// allocations made inside the library.
TEST(RealTime, TheWatchSeesThePluginsAllocations) {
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
  // Nine programs, with and without host time, for 60 blocks each make 1080 watched blocks.
  for (VstInt32 program = 0; program <= 8; ++program) {
    host.dispatch(effSetProgram, 0, program);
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
        // Quarter notes at 128 per minute: frame 44100 lies at about 2.13.
        time.ppqPos = static_cast<double>(position) * 128.0 / 60.0 / 44100.0;
        time.barStartPos = std::floor(time.ppqPos / 4.0) * 4.0;
        if (withTime) host.setTimeInfo(time);
        float* channels[2] = {left.data(), right.data()};
        // Armed only after the signal and time are ready, so the test's own preparation stays out
        // of the count.
        AllocationWatch watch;
        // Notes go out at blocks 0, 8, 16 and so on, and the reset five blocks after each, so the
        // blocks between run with the notes' state in place.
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
