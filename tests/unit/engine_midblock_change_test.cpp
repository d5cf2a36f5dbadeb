// A parameter change that lands while a block runs is heard from the next
// sample on: rendered in long blocks it gives exactly the output of the same
// session rendered one sample per block, where the change falls between two
// blocks. The change is made from inside the engine's own editor messages,
// either in the middle of a sample (a meter message from the detector) or at
// its end (a trace point). A MIDI message given to a block at a frame likewise
// acts as if it came between blocks before that sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/editor_messages.h"
#include "engine/sorvo_engine.h"
#include "params/factory_programs.h"
#include "params/parameter_application.h"
#include "params/parameter_ids.h"

namespace {

// Left and right samples interleaved, for comparing whole sessions.
std::vector<float> interleaved(const std::vector<float>& left, const std::vector<float>& right) {
  std::vector<float> out;
  for (std::size_t i = 0; i < left.size(); ++i) {
    out.push_back(left[i]);
    out.push_back(right[i]);
  }
  return out;
}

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
    return interleaved(left, right);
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

// ---- MIDI at frame offsets ----------------------------------------------------

// An engine on the start-up program with all three MIDI switches on.
class MidiSession : public EngineHost, private LinkedParameterListener {
 public:
  MidiSession() {
    for (int32_t i = 0; i < kNumParams; ++i)
      applyParameter(engine, i, fProgramValues[kUserProgramRow][i], *this);
    for (int32_t index : {kMidiTrig, kMidiTrack, kMidiVeloc}) applyParameter(engine, index, 1.0f, *this);
    engine.setSampleRate(44100.0f);
  }

  bool fetchHostTime(HostTime&) override { return false; }
  void sendToEditor(int32_t, float) override {}

  // Two blocks of kTimedBlock samples, the messages given to the first.
  std::vector<float> renderInBlocks(const std::vector<float>& input,
                                    const std::vector<TimedMidiMessage>& messages) {
    std::vector<float> left = input;
    std::vector<float> right = input;
    for (std::size_t start = 0; start < input.size(); start += kTimedBlock) {
      float* channels[2] = {left.data() + start, right.data() + start};
      const std::span<const TimedMidiMessage> given =
          start == 0 ? std::span<const TimedMidiMessage>(messages) : std::span<const TimedMidiMessage>();
      engine.processReplacing(channels, channels, kTimedBlock, given);
    }
    return interleaved(left, right);
  }

  // One sample per block, each message handled before the block of the sample
  // it takes effect at.
  std::vector<float> renderBySample(const std::vector<float>& input,
                                    const std::vector<TimedMidiMessage>& messages) {
    std::vector<int32_t> takesEffect;
    int32_t latest = 0;
    for (const TimedMidiMessage& m : messages) {
      latest = std::max(latest, std::min(m.frame, kTimedBlock));
      takesEffect.push_back(latest);
    }
    std::vector<float> left = input;
    std::vector<float> right = input;
    for (std::size_t i = 0; i < input.size(); ++i) {
      for (std::size_t k = 0; k < messages.size(); ++k) {
        if (takesEffect[k] == static_cast<int32_t>(i))
          engine.handleMidi(messages[k].status, messages[k].data1, messages[k].data2);
      }
      float* channels[2] = {left.data() + i, right.data() + i};
      engine.processReplacing(channels, channels, 1);
    }
    return interleaved(left, right);
  }

  static constexpr int32_t kTimedBlock = 4096;

 private:
  void linkedParameterChanged(int32_t, float) override {}

  SorvoEngine engine{*this};
};

TEST(MidBlockMidi, MessageAtAFrameIsHeardFromThatSampleOn) {
  const struct {
    const char* name;
    std::vector<TimedMidiMessage> messages;
  } cases[] = {
      {"note inside a chunk", {{1000, 0x90, 72, 100}}},
      {"note on a chunk boundary", {{1024, 0x90, 48, 30}}},
      {"bend after a note", {{300, 0x90, 60, 127}, {2500, 0xE0, 0, 0}}},
      {"several at one frame", {{3000, 0x90, 84, 100}, {3000, 0xE0, 127, 127}}},
      {"at the first frame and before it", {{0, 0x90, 72, 100}, {-5, 0xE0, 127, 127}}},
      {"one listed after a later frame waits for it", {{2000, 0x90, 72, 100}, {700, 0x90, 36, 9}}},
      {"at the last frame", {{4095, 0x90, 72, 100}}},
      {"past the last frame: before the next block", {{5000, 0x90, 72, 100}}},
  };
  const std::vector<float> input = bursts();
  ASSERT_EQ(input.size(), 2u * MidiSession::kTimedBlock);
  for (const auto& c : cases) {
    const std::vector<float> timed = MidiSession().renderInBlocks(input, c.messages);
    EXPECT_TRUE(sameBits(timed, MidiSession().renderBySample(input, c.messages))) << c.name;
    // The messages are audible, so the comparison above sees where they land.
    EXPECT_FALSE(sameBits(timed, MidiSession().renderInBlocks(input, {}))) << c.name;
  }
}
