// The transport both editor benchmarks play: from bar 1 at the first sample,
// 4/4 at a fixed tempo.
#pragma once

#include <cstdint>

#include "formats/vst2/abi/vst2_abi.h"

inline VstTimeInfo playingTransportAt(int64_t frame, float sampleRate, double tempo) {
  VstTimeInfo info{};
  const double quarters = static_cast<double>(frame) / sampleRate * tempo / 60.0;
  info.samplePos = static_cast<double>(frame);
  info.sampleRate = sampleRate;
  info.ppqPos = quarters;
  info.tempo = tempo;
  info.barStartPos = static_cast<double>(static_cast<int64_t>(quarters / 4.0)) * 4.0;
  info.timeSigNumerator = 4;
  info.timeSigDenominator = 4;
  info.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
  return info;
}
