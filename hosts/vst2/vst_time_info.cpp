/*
 * Copies a transport record into a VstTimeInfo, setting a valid flag only beside an optional value
 * that is present. Absent values stay zero with their flag clear, so an effect has to test the
 * flag before it trusts the field.
 */
#include "hosts/vst2/vst_time_info.h"

VstTimeInfo vstTimeInfoOf(const TransportRecord& transport, double sampleRate) {
  VstTimeInfo info{};
  info.samplePos = transport.samplePosition;
  info.sampleRate = sampleRate;
  if (transport.playing) info.flags |= kVstTransportPlaying;
  if (transport.quarterPosition) {
    info.ppqPos = *transport.quarterPosition;
    info.flags |= kVstPpqPosValid;
  }
  if (transport.tempo) {
    info.tempo = *transport.tempo;
    info.flags |= kVstTempoValid;
  }
  if (transport.barStart) {
    info.barStartPos = *transport.barStart;
    info.flags |= kVstBarsValid;
  }
  if (transport.timeSignature) {
    info.timeSigNumerator = transport.timeSignature->numerator;
    info.timeSigDenominator = transport.timeSignature->denominator;
    info.flags |= kVstTimeSigValid;
  }
  return info;
}
