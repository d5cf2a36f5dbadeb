// The unit tests' view of the engine's private state: what the block loop left
// in the detector, the envelope, the LFO, the filter, the clock, the MIDI state
// and the trace, and the few writes that stand in for the audio thread or the
// host (an LFO phase, a pending time fetch, MIDI offsets). Production code
// reaches the engine only through its public operations and EngineControls.
#pragma once

#include "engine/sorvo_engine.h"

struct EngineProbe {
  // Engine is SorvoEngine or const SorvoEngine; the references keep its constness.
  template <typename Engine>
  static auto& detector(Engine& engine) { return engine.detector; }
  template <typename Engine>
  static auto& envelope(Engine& engine) { return engine.envelope; }
  template <typename Engine>
  static auto& lfo(Engine& engine) { return engine.lfo; }
  template <typename Engine>
  static auto& filter(Engine& engine) { return engine.filter; }
  template <typename Engine>
  static auto& clock(Engine& engine) { return engine.clock; }
  template <typename Engine>
  static auto& midi(Engine& engine) { return engine.midi; }
  template <typename Engine>
  static auto& trace(Engine& engine) { return engine.trace; }
  template <typename Engine>
  static auto& smoothed(Engine& engine) { return engine.smoothed; }
  template <typename Engine>
  static auto& freqTable(Engine& engine) { return engine.freqTable; }
};
