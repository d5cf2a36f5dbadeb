// An engine without a host, driven through the parameter model, with a
// listener that records every linked change in the order it was reported.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_host.h"
#include "engine/sorvo_engine.h"
#include "params/parameter_application.h"
#include "params/parameter_catalogue.h"
#include "tests/unit/engine_probe.h"

class SilentEngineHost : public EngineHost {
 public:
  bool fetchHostTime(HostTime&) override { return false; }
  void sendToEditor(int32_t, float) override {}
};

class RecordingListener : public LinkedParameterListener {
 public:
  void linkedParameterChanged(int32_t index, float value) override {
    changes.emplace_back(index, value);
  }
  std::vector<std::pair<int32_t, float>> changes;
};

using LinkedChanges = std::vector<std::pair<int32_t, float>>;

class ParamsTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kHostTextBytes = 32;

  void set(int32_t index, float value) { applyParameter(engine, index, value, listener); }

  // The display text, or nothing when the catalogue wrote nothing; in that
  // case the buffer must still hold what it held before.
  std::optional<std::string> display(int32_t index, std::size_t capacity = kHostTextBytes) {
    std::string buffer(capacity + 8, '#');
    const bool written = formatParameterDisplay(engine, index, buffer.data(), capacity);
    for (std::size_t i = capacity; i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], '#') << "wrote past the capacity, index " << index;
    }
    if (!written) {
      EXPECT_EQ(buffer, std::string(capacity + 8, '#')) << "index " << index;
      return std::nullopt;
    }
    const auto end = buffer.find('\0');
    EXPECT_LT(end, capacity) << "unterminated text, index " << index;
    return buffer.substr(0, end);
  }

  // The state a few parameters write besides the settings.
  SweepEnvelope& envelope() { return EngineProbe::envelope(engine); }
  HostClock& clock() { return EngineProbe::clock(engine); }

  SilentEngineHost host;
  SorvoEngine engine{host};
  EngineSettings& settings = engine.controls().settings();
  RecordingListener listener;
};
