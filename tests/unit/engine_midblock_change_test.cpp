// A parameter change that lands while a block runs is heard from the next
// sample on: rendered in long blocks it gives exactly the output of the same
// session rendered one sample per block, where the change falls between two
// blocks. The change is made from inside the engine's own editor messages,
// either in the middle of a sample (a meter message from the detector) or at
// its end (a trace point).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/editor_messages.h"
#include "engine/sorvo_engine.h"
#include "params/factory_programs.h"
#include "params/parameter_application.h"
#include "params/parameter_ids.h"

namespace {

struct MidBlockChange {
  const char* name;
  int32_t message;  // the editor message whose first arrival makes the change
  int32_t index;
  float value;
};

// An engine on the start-up program whose host changes one parameter when a
// given editor message first arrives.
class ChangingHost : public EngineHost, private LinkedParameterListener {
 public:
  explicit ChangingHost(const MidBlockChange& planned) : change(planned) {
    for (int32_t i = 0; i < kNumParams; ++i)
      applyParameter(engine, i, fProgramValues[kUserProgramRow][i], *this);
    buildFreqTable(engine.freqTable);
    engine.setSampleRate(44100.0f);
  }

  bool fetchHostTime(HostTime&) override { return false; }
  void sendToEditor(int32_t index, float) override {
    if (index != change.message || changed) return;
    changed = true;
    applyParameter(engine, change.index, change.value, *this);
  }

  // The outputs, left and right interleaved, for the input in blocks of blockSize.
  std::vector<float> render(const std::vector<float>& input, std::size_t blockSize) {
    std::vector<float> left = input;
    std::vector<float> right = input;
    for (std::size_t start = 0; start < input.size(); start += blockSize) {
      float* channels[2] = {left.data() + start, right.data() + start};
      engine.processReplacing(channels, channels, static_cast<int32_t>(blockSize));
    }
    std::vector<float> out;
    for (std::size_t i = 0; i < input.size(); ++i) {
      out.push_back(left[i]);
      out.push_back(right[i]);
    }
    return out;
  }

  bool changed = false;

 private:
  void linkedParameterChanged(int32_t, float) override {}

  MidBlockChange change;
  SorvoEngine engine{*this};
};

// Silence, then bursts of noise every 2048 samples: transients that trigger
// and send meter messages.
std::vector<float> bursts() {
  std::vector<float> input(8192, 0.0f);
  uint32_t seed = 99;
  for (std::size_t i = 1000; i < input.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    input[i] = (i % 2048 < 300) ? 0.8f * noise : 0.05f * noise;
  }
  return input;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(MidBlockChange, HeardFromTheNextSampleAsBetweenBlocks) {
  const MidBlockChange changes[] = {
      {"dry/wet at a meter message", kMeterSelectivity, kDryWet, 0.2f},
      {"clip at a meter message", kMeterSelectivity, kClip, 1.0f},
      {"LP<>HP at a trace point", kTraceValue, kLpHp, 0.2f},
      {"filter Q at a meter message", kMeterThreshold, kFilterQ, 0.1f},
      {"Dyna-Q at a trace point", kTraceValue, kDynaQ, 0.3f},
      {"end frequency at a meter message", kMeterSelectivity, kEndFreq, 0.3f},
      {"LFO amount at a trace point", kTraceValue, kLfoAmount, 0.8f},
      {"threshold at a meter message", kMeterThreshold, kThreshold, 0.9f},
  };
  const std::vector<float> input = bursts();
  for (const MidBlockChange& c : changes) {
    ChangingHost longBlocks(c);
    ChangingHost singleSamples(c);
    ChangingHost unchanged({c.name, -1, c.index, c.value});
    const std::vector<float> changedInBlock = longBlocks.render(input, 4096);
    const std::vector<float> changedBetween = singleSamples.render(input, 1);
    ASSERT_TRUE(longBlocks.changed && singleSamples.changed) << c.name;
    EXPECT_TRUE(sameBits(changedInBlock, changedBetween)) << c.name;
    // The change is audible, so the comparison above sees where it lands.
    EXPECT_FALSE(sameBits(changedInBlock, unchanged.render(input, 4096))) << c.name;
  }
}

}  // namespace
