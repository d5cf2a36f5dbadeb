// The transport the tool shows a plug-in: it plays from bar 1 at the first
// sample, at one tempo and one time signature, and is advanced per block.
#pragma once

#include <cstdint>

#include "hosts/effect/transport_record.h"

struct TransportSettings {
  double tempo = 120.0;
  int numerator = 4;
  int denominator = 4;
};

class HostTransport {
 public:
  HostTransport(double sampleRate, const TransportSettings& settings);

  // Sets the record to the first sample of the block that starts at
  // samplePos (counted from the first sample of the render).
  void moveTo(int64_t samplePos);
  const TransportRecord& record() const { return state; }

 private:
  double sampleRate;
  TransportSettings settings;
  double quartersPerBar;
  TransportRecord state;
};
