// The host's transport as every format reports it, in one record: a VST 2.4
// time request and LV2's time:Position both become this at their adapter.
#pragma once

#include <cstdint>

struct PluginTime {
  // Quarter notes per minute.
  double tempo = 0.0;
  // The position and the start of its bar, in quarter notes from the start.
  double quarterNotes = 0.0;
  double barStartQuarterNotes = 0.0;
  int32_t timeSigNumerator = 0;
  int32_t timeSigDenominator = 0;
  bool playing = false;
  bool tempoValid = false;
  bool positionValid = false;
  bool barStartValid = false;
  bool timeSignatureValid = false;
  bool playingValid = false;
};

// Where a block's host time comes from. Asked at most once per block, and
// only when the engine needs the time (after a bar start or grid point, a
// tempo-related change, the editor opening), so that a format whose host
// answers a request per call is asked no more often than that. Audio thread.
class HostTimeSource {
 public:
  // False when the host gives no time information at all.
  virtual bool hostTime(PluginTime& time) = 0;

 protected:
  ~HostTimeSource() = default;
};
