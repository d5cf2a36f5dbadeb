// Scans what an effect wrote: NaN, infinities and subnormal numbers are never
// acceptable; beyond a bound only where the check sets one.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "formats/vst2/abi/vst2_abi.h"

// Inputs within +-1 and parameters within 0..1 keep every output sample within
// this bound. The loudest path is a full-scale square through the filter at
// its highest resonance: the state-variable filter's damping never falls below
// 0.05, so each of its three outputs peaks at about 1/0.05 = 20 times the
// input's partial at the cut-off (4/pi for the fundamental of a square), the
// three are mixed with weights of at most 1, and the filter volume doubles the
// sum: 2 x 3 x 20 x 4/pi, about 153, in the worst alignment. Automation that
// moves the cut-off of a ringing filter can pump a little beyond a steady
// state, hence the margin; a state that runs away passes any bound within a
// few hundred samples.
constexpr float kOutputBound = 256.0f;
constexpr float kNoBound = std::numeric_limits<float>::infinity();

// The bound above holds for Drovanelle, whose worst case it is. Other effects
// may have gains of their own (an equaliser's +24 dB), so their outputs are
// held to finite, normal samples only. The validator's host sessions set this
// when they create an effect.
void useOutputBoundOf(VstInt32 uniqueId);
// The same for an LV2 plug-in, by its URI, and for a VST 3 plug-in, by its
// class's name and vendor.
void useOutputBoundOfLv2(const std::string& pluginUri);
void useOutputBoundOfVst3(const std::string& name, const std::string& vendor);
// And for a CLAP plug-in, by its ID.
void useOutputBoundOfClap(const std::string& pluginId);
// kOutputBound for Drovanelle, kNoBound for any other effect.
float effectOutputBound();
// "clean within +-256", or "clean (finite, not subnormal)" without a bound.
std::string cleanOutputText();

class OutputScan {
 public:
  OutputScan() : bound(effectOutputBound()) {}
  explicit OutputScan(float limit) : bound(limit) {}

  // Scans one channel of a block that starts at the current position.
  void scan(const float* samples, int frames, int channel);
  // Moves the position past a block.
  void advance(int frames) { position += frames; }

  bool clean() const { return faults == 0; }
  long faultCount() const { return faults; }
  float peak() const { return largest; }
  // The first fault: where and what.
  const std::string& firstFault() const { return first; }

 private:
  void record(int64_t frame, int channel, const std::string& what);

  float bound;
  int64_t position = 0;
  long faults = 0;
  float largest = 0.0f;
  std::string first;
};
