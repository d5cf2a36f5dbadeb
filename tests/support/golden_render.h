// Deterministic renders for the golden-output tests: three stereo inputs (noise
// bursts with a few faulty samples, a sine sweep, silence then sound), a
// schedule of parameter changes, MIDI messages and host-time updates applied at
// block boundaries, irregular block sizes, and an FNV-1a hash of the output.
//
// The render is written once against a small driver interface so that the
// plug-in (through its dispatcher) and the bare engine (which also shows the
// editor messages) replay exactly the same session.
//
// Regenerating the recorded hashes after an intended change of the sound: run
// the golden tests with DROVANELLE_GOLDEN_PRINT=1; each case prints its table
// row, which replaces the old one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "params/parameter_ids.h"

enum class GoldenInput { kBursts, kSweep, kSilenceThenSound };

// A host transport that plays from startPpq; tempo 0 means no time information.
struct GoldenTransport {
  double tempo;
  int32_t numerator;
  double startPpq;
};

struct GoldenScenario {
  const char* name;
  GoldenInput input;
  GoldenTransport transport;
};

inline constexpr GoldenScenario kGoldenScenarios[] = {
    {"bursts", GoldenInput::kBursts, {0.0, 4, 0.0}},
    {"sweep", GoldenInput::kSweep, {120.0, 4, 0.0}},
    {"silence_then_sound", GoldenInput::kSilenceThenSound, {97.0, 3, 1.3}},
};

inline constexpr float kGoldenRates[] = {44100.0f, 48000.0f};
// Program 8 is the start-up program: the effect as constructed, no program change.
inline constexpr int32_t kGoldenStartUpProgram = 8;
inline constexpr double kGoldenSeconds = 3.0;

// FNV-1a over 32-bit words. Every NaN counts as the same NaN: which payload an
// operation propagates is the compiler's choice of operand order, not a result.
class GoldenHash {
 public:
  void add(uint32_t word) {
    for (int byte = 0; byte < 4; ++byte) {
      state ^= (word >> (8 * byte)) & 0xFFu;
      state *= 0x100000001B3ull;
    }
  }
  void add(float value) {
    uint32_t bits = 0x7FC00000u;
    if (!std::isnan(value)) std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  }
  uint64_t value() const { return state; }

 private:
  uint64_t state = 0xCBF29CE484222325ull;
};

// What happens at the first block boundary at or after `seconds`.
struct GoldenEvent {
  enum Kind { kParameter, kMidi } kind;
  double seconds;
  int32_t index;  // parameter index, or the MIDI status byte
  float value;    // parameter value
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

namespace golden_detail {

constexpr GoldenEvent param(double seconds, int32_t index, float value) {
  return {GoldenEvent::kParameter, seconds, index, value};
}
constexpr GoldenEvent midi(double seconds, uint8_t status, uint8_t d1, uint8_t d2) {
  return {GoldenEvent::kMidi, seconds, status, 0.0f, d1, d2};
}

// The first 0.6 s are the program alone; then resonance and clipping, MIDI
// notes, bend and a velocity-0 note, the blend, the Dyna-Q modes, host-grid and
// LFO triggers with restarts, flip and sample-and-hold ends, a synced LFO rate,
// a controller reset, Start=End and the linked envelope times.
inline const std::vector<GoldenEvent>& schedule() {
  static const std::vector<GoldenEvent> events = {
      param(0.6, kFilterQ, 0.85f),      param(0.6, kClip, 1.0f),
      param(0.6, kFilterVol, 0.9f),     param(0.9, kMidiTrig, 1.0f),
      param(0.9, kMidiTrack, 1.0f),     param(0.9, kMidiVeloc, 1.0f),
      midi(0.9, 0x90, 72, 100),         midi(1.1, 0xE3, 0x20, 0x60),
      midi(1.1, 0x91, 48, 20),          midi(1.15, 0x90, 60, 0),
      param(1.3, kLpHp, 0.3f),          param(1.3, kBpLevel, 0.6f),
      param(1.3, kDryWet, 0.7f),        param(1.3, kDynaQ, 0.8f),
      param(1.6, kTrigSync, 0.45f),     param(1.6, kLfoAmount, 0.4f),
      param(1.6, kLfoSync, 0.5f),       param(1.6, kLfoSyncFlip, 1.0f),
      param(1.9, kLfoFreqSource, 0.7f), param(1.9, kStartFlip, 0.3f),
      param(1.9, kEndFlip, 0.7f),       param(2.2, kTrigSync, 1.0f),
      param(2.2, kLfoSync, 1.0f),       param(2.2, kDynaQ, 0.3f),
      midi(2.5, 0xB0, 121, 0),          param(2.5, kEndFreq, 0.2f),
      param(2.5, kStartIsEnd, 0.8f),    param(2.5, kDryWet, 1.0f),
      param(2.5, kClip, 0.0f),          param(2.7, kAttack, 0.9f),
      param(2.7, kHold, 0.5f),          param(2.7, kDecay, 0.2f),
      param(2.7, kEnvMod, 0.9f),        param(2.7, kEnvSpeed, 0.1f),
      param(2.8, kDynaQ, 1.0f),         param(2.8, kLpHp, 0.9f),
  };
  return events;
}

inline constexpr int32_t kBlockSizes[] = {512, 37, 256, 1, 1024, 200, 64, 777};

class Noise {
 public:
  explicit Noise(uint32_t seed) : state(seed) {}
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t state;
};

inline std::size_t frameAt(double seconds, float rate) {
  return static_cast<std::size_t>(seconds * rate);
}

// Bursts of decaying noise at irregular distances and levels (some above full
// scale), with faulty samples: NaN, infinities, a stretch of subnormal values
// and a pair whose mono sum overflows.
inline void bursts(std::vector<float>& left, std::vector<float>& right, float rate) {
  Noise noise(12345);
  Noise timing(777);
  std::size_t nextBurst = 0;
  float level = 0.0f;
  float decay = 1.0f;
  std::size_t age = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (i == nextBurst) {
      level = 0.2f + 0.6f * (timing.next() + 1.0f);
      decay = 0.0005f + 0.002f * (timing.next() + 1.0f);
      nextBurst = i + frameAt(0.3 + 0.11 * timing.next(), rate);
      age = 0;
    }
    const float envelope = level * std::exp(-decay * static_cast<float>(age++));
    const float a = noise.next();
    const float b = noise.next();
    left[i] = envelope * a;
    right[i] = envelope * (0.8f * a + 0.2f * b);
  }
  const float inf = std::numeric_limits<float>::infinity();
  left[frameAt(1.45, rate)] = std::numeric_limits<float>::quiet_NaN();
  right[frameAt(1.45, rate) + 1] = inf;
  left[frameAt(1.47, rate)] = -inf;
  // Late, as the filter takes seconds to ring down from such an impulse.
  left[frameAt(2.95, rate)] = 3e38f;
  right[frameAt(2.95, rate)] = 3e38f;
  for (std::size_t i = frameAt(2.0, rate); i < frameAt(2.05, rate); ++i) {
    left[i] = 1e-39f;
    right[i] = -2e-40f;
  }
}

// An exponential sine sweep 30 Hz to 16 kHz whose level steps up at 1 s.
inline void sweep(std::vector<float>& left, std::vector<float>& right, float rate) {
  const double duration = static_cast<double>(left.size()) / rate;
  const double k = std::log(16000.0 / 30.0) / duration;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double phase = 2.0 * 3.141592653589793 * 30.0 * (std::exp(k * t) - 1.0) / k;
    const float gain = t < 1.0 ? 0.2f : 0.8f;
    left[i] = gain * static_cast<float>(std::sin(phase));
    right[i] = 0.75f * gain * static_cast<float>(std::sin(phase + 0.5));
  }
}

// Digital silence, sound (a 220 Hz tone under noise bursts), silence again long
// enough for the trace to pause, then sound.
inline void silenceThenSound(std::vector<float>& left, std::vector<float>& right, float rate) {
  Noise noise(4242);
  for (std::size_t i = 0; i < left.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const bool silent = t < 0.8 || (t >= 2.0 && t < 2.4);
    if (silent) {
      left[i] = right[i] = 0.0f;
      continue;
    }
    const float tone = 0.3f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 220.0 * t));
    const double sinceBeat = std::fmod(t, 0.25);
    const float burst = sinceBeat < 0.02 ? 0.9f * noise.next() : 0.0f;
    left[i] = tone + burst;
    right[i] = tone - 0.5f * burst;
  }
}

}  // namespace golden_detail

inline void goldenInput(GoldenInput kind, float rate, std::vector<float>& left,
                        std::vector<float>& right) {
  const std::size_t frames = golden_detail::frameAt(kGoldenSeconds, rate);
  left.assign(frames, 0.0f);
  right.assign(frames, 0.0f);
  switch (kind) {
    case GoldenInput::kBursts:
      golden_detail::bursts(left, right, rate);
      break;
    case GoldenInput::kSweep:
      golden_detail::sweep(left, right, rate);
      break;
    case GoldenInput::kSilenceThenSound:
      golden_detail::silenceThenSound(left, right, rate);
      break;
  }
}

// Driver: setParameter(index, value), midi(status, d1, d2),
// setTime(ppq, tempo, barStart, numerator), process(left, right, frames) in
// place. Returns the hash of the output, left then right for each frame.
template <typename Driver>
uint64_t renderGolden(Driver& driver, const GoldenScenario& scenario, float rate) {
  std::vector<float> left;
  std::vector<float> right;
  goldenInput(scenario.input, rate, left, right);
  const std::vector<GoldenEvent>& events = golden_detail::schedule();
  const GoldenTransport& transport = scenario.transport;

  GoldenHash hash;
  std::size_t nextEvent = 0;
  std::size_t position = 0;
  for (std::size_t block = 0; position < left.size(); ++block) {
    const double seconds = static_cast<double>(position) / rate;
    for (; nextEvent < events.size() && events[nextEvent].seconds <= seconds; ++nextEvent) {
      const GoldenEvent& e = events[nextEvent];
      if (e.kind == GoldenEvent::kParameter)
        driver.setParameter(e.index, e.value);
      else
        driver.midi(static_cast<uint8_t>(e.index), e.data1, e.data2);
    }
    if (transport.tempo > 0.0) {
      const double ppq = transport.startPpq + seconds * transport.tempo / 60.0;
      const double barStart = std::floor(ppq / transport.numerator) * transport.numerator;
      driver.setTime(ppq, transport.tempo, barStart, transport.numerator);
    }
    const std::size_t size = golden_detail::kBlockSizes[block % std::size(golden_detail::kBlockSizes)];
    const std::size_t frames = std::min(size, left.size() - position);
    driver.process(left.data() + position, right.data() + position, static_cast<int32_t>(frames));
    for (std::size_t i = position; i < position + frames; ++i) {
      hash.add(left[i]);
      hash.add(right[i]);
    }
    position += frames;
  }
  return hash.value();
}

// One recorded hash.
struct GoldenRow {
  const char* scenario;
  int32_t rate;
  int32_t program;
  uint64_t hash;
};

struct GoldenCase {
  const GoldenScenario* scenario;
  float rate;
  int32_t program;
};

// Every scenario at every rate for programs 0..7 and the start-up program.
inline std::vector<GoldenCase> goldenCases() {
  std::vector<GoldenCase> cases;
  for (const GoldenScenario& scenario : kGoldenScenarios)
    for (float rate : kGoldenRates)
      for (int32_t program = 0; program <= kGoldenStartUpProgram; ++program)
        cases.push_back({&scenario, rate, program});
  return cases;
}

inline std::string goldenCaseName(const GoldenCase& c) {
  return std::string(c.scenario->name) + "_" + std::to_string(static_cast<int>(c.rate)) + "_p" +
         std::to_string(c.program);
}

// How gtest names a case in its messages.
inline void PrintTo(const GoldenCase& c, std::ostream* os) { *os << goldenCaseName(c); }

// The recorded hash of a case, or 0 when the table has none.
template <std::size_t N>
uint64_t recordedHash(const GoldenRow (&rows)[N], const GoldenCase& c) {
  for (const GoldenRow& row : rows)
    if (std::string(row.scenario) == c.scenario->name &&
        row.rate == static_cast<int32_t>(c.rate) && row.program == c.program)
      return row.hash;
  return 0;
}

inline bool goldenPrintRequested() { return std::getenv("DROVANELLE_GOLDEN_PRINT") != nullptr; }

// The table row for a freshly computed hash, as the source spells it.
inline std::string goldenRowText(const GoldenCase& c, uint64_t hash) {
  char text[128];
  std::snprintf(text, sizeof text, "{\"%s\", %d, %d, 0x%016llxull},", c.scenario->name,
                static_cast<int>(c.rate), static_cast<int>(c.program),
                static_cast<unsigned long long>(hash));
  return text;
}
