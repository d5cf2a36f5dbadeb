// The host's transport as every format's loader receives it: where the song
// stands at a block's first sample. Each loader translates it into its own
// format's time record; a field a host may not know is empty when absent, so
// that a format's "valid" flags follow from the record alone.
#pragma once

#include <optional>

struct TimeSignature {
  int numerator = 4;
  int denominator = 4;
};

struct TransportRecord {
  // Samples since the first sample of the render.
  double samplePosition = 0.0;
  bool playing = false;
  // Quarter notes per minute.
  std::optional<double> tempo;
  // The song position in quarter notes.
  std::optional<double> quarterPosition;
  // The quarter-note position of the current bar's first beat.
  std::optional<double> barStart;
  std::optional<TimeSignature> timeSignature;
};
