// The transport the tool shows a plug-in: it plays from bar 1 at the first
// sample, at one tempo and one time signature, and is advanced per block.
#pragma once

#include <cstdint>

#include "formats/vst2/abi/vst2_abi.h"

struct TransportSettings {
  double tempo = 120.0;
  int numerator = 4;
  int denominator = 4;
};

class HostTransport {
 public:
  HostTransport(double sampleRate, const TransportSettings& settings);

  // Sets the time record to the first sample of the block that starts at
  // samplePos (counted from the first sample of the render).
  void moveTo(int64_t samplePos);
  const VstTimeInfo& timeInfo() const { return info; }

 private:
  double sampleRate;
  TransportSettings settings;
  double quartersPerBar;
  VstTimeInfo info{};
};
