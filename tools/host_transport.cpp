#include "tools/host_transport.h"

#include <cmath>

HostTransport::HostTransport(double rate, const TransportSettings& transport)
    : sampleRate(rate),
      settings(transport),
      quartersPerBar(transport.numerator * 4.0 / transport.denominator) {
  info.sampleRate = sampleRate;
  info.tempo = settings.tempo;
  info.timeSigNumerator = settings.numerator;
  info.timeSigDenominator = settings.denominator;
  info.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
               kVstTimeSigValid;
  moveTo(0);
}

void HostTransport::moveTo(int64_t samplePos) {
  info.samplePos = static_cast<double>(samplePos);
  info.ppqPos = info.samplePos * settings.tempo / (60.0 * sampleRate);
  // A position a rounding error short of a bar line belongs to the new bar:
  // plug-ins compare ppqPos with barStartPos and must not see a bar that
  // started almost a whole bar ago.
  const double bars = std::floor(info.ppqPos / quartersPerBar + 1e-9);
  info.barStartPos = bars * quartersPerBar;
}
