// A signal engine on its own: a stand-in for the effect that records the editor
// messages and answers the time request, a program row applied through the
// parameter model, and helpers that drive the block loop sample by sample.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/sorvo_engine.h"
#include "params/factory_programs.h"
#include "params/parameter_application.h"
#include "tests/unit/engine_probe.h"

struct RecordedMessage {
  int64_t sample;
  int32_t index;
  float value;
};

class RecordingEngineHost : public EngineHost {
 public:
  bool fetchHostTime(HostTime& time) override {
    ++fetches;
    if (!answer) return false;
    time = *answer;
    return true;
  }
  void sendToEditor(int32_t index, float value) override {
    messages.push_back({currentSample, index, value});
  }

  std::vector<RecordedMessage> messagesOf(int32_t index) const {
    std::vector<RecordedMessage> found;
    for (const RecordedMessage& m : messages)
      if (m.index == index) found.push_back(m);
    return found;
  }

  // What the host answers; none means no time information at all.
  std::optional<HostTime> answer;
  int fetches = 0;
  std::vector<RecordedMessage> messages;
  // The sample being processed, stamped on each message.
  int64_t currentSample = 0;
};

// A complete answer with every field flagged valid.
inline HostTime hostTime(double ppqPos, double tempo, double barStartPos = 0.0,
                         int32_t numerator = 4) {
  HostTime time;
  time.ppqPos = ppqPos;
  time.tempo = tempo;
  time.barStartPos = barStartPos;
  time.timeSigNumerator = numerator;
  time.ppqPosValid = time.tempoValid = time.barsValid = time.timeSigValid = true;
  return time;
}

// A steady quiet input for the steps where the input does not matter. It never
// triggers (a level that does not rise), and unlike digital silence it keeps
// the trace running: a whole detector window of silence makes the next trace
// point end the running sweep.
inline constexpr float kSteadyInput = 0.001f;

class EngineRig : private LinkedParameterListener {
 public:
  // The engine as the effect's constructor and resume leave it: the given
  // program row applied in index order, then the sample rate.
  explicit EngineRig(float sampleRate = 44100.0f, int32_t programRow = kUserProgramRow) {
    for (int32_t i = 0; i < kNumParams; ++i) set(i, fProgramValues[programRow][i]);
    engine.setSampleRate(sampleRate);
  }

  void set(int32_t index, float value) { applyParameter(engine, index, value, *this); }

  // One sample through the block loop with mono on both channels, so that the
  // modulation sees mono itself.
  void step(float mono = kSteadyInput) { processFrame(mono, mono); }

  // One block through the whole frame; the buffers are replaced by the output.
  void processBlock(std::vector<float>& left, std::vector<float>& right) {
    float* channels[2] = {left.data(), right.data()};
    engine.processReplacing(channels, channels, static_cast<int32_t>(left.size()));
    host.currentSample += static_cast<int64_t>(left.size());
  }

  // The whole frame one sample at a time, so that every message carries the
  // sample it was sent in. Returns the two outputs.
  std::pair<float, float> processFrame(float left, float right) {
    float l = left;
    float r = right;
    float* channels[2] = {&l, &r};
    engine.processReplacing(channels, channels, 1);
    ++host.currentSample;
    return {l, r};
  }

  // The engine's state (tests/unit/engine_probe.h).
  auto& detector() { return EngineProbe::detector(engine); }
  auto& envelope() { return EngineProbe::envelope(engine); }
  auto& lfo() { return EngineProbe::lfo(engine); }
  auto& clock() { return EngineProbe::clock(engine); }
  auto& trace() { return EngineProbe::trace(engine); }
  auto& smoothed() { return EngineProbe::smoothed(engine); }
  const EngineSettings& settings() const { return engine.settings(); }

  RecordingEngineHost host;
  SorvoEngine engine{host};

 private:
  void linkedParameterChanged(int32_t, float) override {}
};
