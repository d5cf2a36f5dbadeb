#include "tools/host_transport.h"

#include <cmath>

HostTransport::HostTransport(double rate, const TransportSettings& transport)
    : sampleRate(rate),
      settings(transport),
      quartersPerBar(transport.numerator * 4.0 / transport.denominator) {
  state.playing = true;
  state.tempo = settings.tempo;
  state.timeSignature = TimeSignature{settings.numerator, settings.denominator};
  moveTo(0);
}

void HostTransport::moveTo(int64_t samplePos) {
  state.samplePosition = static_cast<double>(samplePos);
  const double quarters = state.samplePosition * settings.tempo / (60.0 * sampleRate);
  state.quarterPosition = quarters;
  // A position a rounding error short of a bar line belongs to the new bar:
  // plug-ins compare the position with the bar start and must not see a bar
  // that started almost a whole bar ago.
  const double bars = std::floor(quarters / quartersPerBar + 1e-9);
  state.barStart = bars * quartersPerBar;
}
