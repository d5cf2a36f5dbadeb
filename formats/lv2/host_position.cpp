#include "formats/lv2/host_position.h"

#include <cmath>

namespace {

constexpr double kQuarterNote = 4.0;

bool usable(const std::optional<double>& value) { return value && std::isfinite(*value); }

// The truncation of a positive count below the int range, else 0.
int32_t wholeNumber(double count) {
  return count < 2147483647.0 ? static_cast<int32_t>(count) : 0;
}

}  // namespace

double HostPosition::beatsPerFrame() const {
  if (!hasTempo || !(sampleRate > 0.0)) return 0.0;
  const double step = speed * beatsPerMinute / (60.0 * sampleRate);
  return std::isfinite(step) ? step : 0.0;
}

HostPosition::BarAndBeat HostPosition::positionAt(int64_t frame) const {
  BarAndBeat at{bar, barBeat};
  // At the object's own frame the position is the host's, bit for bit.
  if (!hasBarBeat || frame == referenceFrame) return at;
  at.beat += static_cast<double>(frame - referenceFrame) * beatsPerFrame();
  if (hasBeatsPerBar) {
    const double bars = std::floor(at.beat / beatsPerBar);
    at.bar += bars;
    at.beat -= bars * beatsPerBar;
  }
  return at;
}

void HostPosition::update(const PositionUpdate& next, int64_t frame) {
  // Move the position to the object's frame first, so that whatever it leaves
  // out continues from where the transport now is.
  const BarAndBeat now = positionAt(frame);
  bar = now.bar;
  barBeat = now.beat;
  referenceFrame = frame;

  if (usable(next.beatsPerBar) && *next.beatsPerBar > 0.0) {
    beatsPerBar = *next.beatsPerBar;
    hasBeatsPerBar = true;
  }
  if (usable(next.beatUnit) && *next.beatUnit > 0.0) beatUnit = *next.beatUnit;
  if (usable(next.beatsPerMinute)) {
    beatsPerMinute = *next.beatsPerMinute;
    hasTempo = true;
  }
  if (usable(next.speed)) {
    speed = *next.speed;
    hasSpeed = true;
  }
  if (usable(next.bar)) {
    bar = *next.bar;
    hasBar = true;
  }
  if (usable(next.barBeat)) {
    barBeat = *next.barBeat;
    hasBarBeat = true;
  }
  anyPosition = true;
}

bool HostPosition::timeAt(int64_t frame, PluginTime& time) const {
  if (!anyPosition) return false;
  const BarAndBeat at = positionAt(frame);
  const double barNumber = at.bar;
  const double beat = at.beat;
  // The record counts in quarter notes.
  const double quarters = kQuarterNote / beatUnit;
  time = PluginTime{};
  time.positionValid = hasBar && hasBarBeat && hasBeatsPerBar;
  time.barStartValid = time.positionValid;
  if (time.positionValid) {
    time.barStartQuarterNotes = barNumber * beatsPerBar * quarters;
    time.quarterNotes = (barNumber * beatsPerBar + beat) * quarters;
  }
  time.tempoValid = hasTempo;
  time.tempo = beatsPerMinute * quarters;
  time.timeSignatureValid = hasBeatsPerBar;
  // Whole numbers of beats, as a VST 2.4 host gives them.
  time.timeSigNumerator = wholeNumber(hasBeatsPerBar ? beatsPerBar : 0.0);
  time.timeSigDenominator = wholeNumber(hasBeatsPerBar ? beatUnit : 0.0);
  time.playingValid = hasSpeed;
  time.playing = speed != 0.0;
  return true;
}
