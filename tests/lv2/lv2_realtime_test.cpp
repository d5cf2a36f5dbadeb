// run never allocates: every allocation made while a watch is armed is
// counted, the DSP module's included, through parameter changes, MIDI, host
// time, editor requests and a full message output.
#include <gtest/gtest.h>

#include <vector>

#include <lilv/lilv.h>

#include "formats/lv2/lv2_uris.h"
#include "params/parameter_ids.h"
#include "tests/lv2/lv2_test_host.h"
#include "tests/support/allocation_watch.h"

namespace {

TEST(Lv2Realtime, TheWatchSeesTheModulesOwnAllocations) {
  Lv2TestHost host;
  AllocationWatch watch;
  LilvInstance* instance =
      lilv_plugin_instantiate(host.bundle().plugin(), 44100.0, host.features());
  watch.stop();
  ASSERT_NE(instance, nullptr);
  EXPECT_GT(watch.fromLibrary("drovanelle_dsp.so"), 0);
  lilv_instance_free(instance);
}

TEST(Lv2Realtime, RunNeverAllocates) {
  constexpr uint32_t kBlock = 512;
  Lv2TestHost host;
  host.activate();
  std::vector<float> left(kBlock), right(kBlock);
  uint32_t seed = 7;
  const auto fill = [&] {
    for (uint32_t i = 0; i < kBlock; ++i) {
      seed = seed * 1664525u + 1013904223u;
      left[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
      right[i] = -left[i];
    }
  };
  Lv2TimePosition position;
  position.bar = 2;
  position.barBeat = 0.5;
  position.beatsPerBar = 4.0f;
  position.beatUnit = 4;
  position.beatsPerMinute = 128.0f;
  position.speed = 1.0f;

  // The host's own buffers grow at the first run.
  fill();
  host.run(left.data(), right.data(), kBlock);

  int allocations = 0;
  for (int run = 0; run < 400; ++run) {
    fill();
    host.setControl(static_cast<uint32_t>(run % kNumParams),
                    static_cast<float>(run % 7) / 6.0f);
    host.setControl(kTrigSync, 0.4f);
    if (run % 3 == 0) host.addMidi(run % 17, {0x90, static_cast<uint8_t>(40 + run % 40), 100});
    if (run % 5 == 0) host.addPosition(run % 11, position);
    if (run % 50 == 0) host.addObject(0, lv2_uris::kEditorOpened);
    if (run % 50 == 40) host.addObject(0, lv2_uris::kEditorClosed);
    AllocationWatch watch;
    host.run(left.data(), right.data(), kBlock);
    watch.stop();
    allocations += watch.count();
  }
  EXPECT_EQ(allocations, 0);
}

}  // namespace
