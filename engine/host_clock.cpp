#include "engine/host_clock.h"

#include <cmath>

#include "engine/editor_messages.h"
#include "engine/engine_host.h"

namespace {

// Without usable time information the host is asked again after this long.
constexpr double kRetrySeconds = 0.1;
constexpr double kDefaultBeatsPerBar = 4.0;
// 2 pi / 60 as held in single precision: one cycle a beat at a tempo in beats
// per minute, in radians per second.
constexpr double kRadiansPerBeatMinute = 0.10471975803375244;
// The fastest synced LFO runs four cycles a beat; a beat of at least 16 samples
// keeps its step under pi/2, well inside the range where the coupled
// oscillator stays bounded (below 2 radians a sample). Tempos that leave less
// are no tempo a host means.
constexpr double kShortestBeatSamples = 16.0;

// The position within the bar, 0 <= pos < beatsPerBar. The remainder is exact,
// so for any position a double can count in single beats this is what adding or
// subtracting whole bars gives; far beyond that it still ends.
double positionInBar(double pos, double beatsPerBar) {
  pos = std::fmod(pos, beatsPerBar);
  // At most once each: a tiny negative remainder can round up to a whole bar.
  if (pos < 0.0) pos += beatsPerBar;
  if (pos >= beatsPerBar) pos -= beatsPerBar;
  return pos;
}

// The position after the last grid point, 0 < p <= beats past the first point
// (a position exactly on a later grid point counts as a whole interval), or the
// position itself up to the first point. The grid intervals are powers of two,
// so the remainder is exact as the repeated subtraction would be.
double positionInGrid(double pos, double beats) {
  if (!(beats > 0.0) || !(pos > beats)) return pos;
  const double remainder = std::fmod(pos, beats);
  return remainder == 0.0 ? beats : remainder;
}

bool hasAllFields(const HostTime& time) {
  return time.ppqPosValid && time.tempoValid && time.barsValid && time.timeSigValid;
}

}  // namespace

void HostClock::fetch(EngineSettings& settings, EngineHost& host) {
  const double rate = settings.currentSampleRate.load();
  HostTime time;
  const bool answered = host.fetchHostTime(time);

  const double beatsPerBar =
      time.timeSigNumerator > 0 ? static_cast<double>(time.timeSigNumerator) : kDefaultBeatsPerBar;
  const double barOffset = time.ppqPos - time.barStartPos;
  // A tempo of zero, below zero, not finite or absurdly fast, or a position
  // that is not finite, counts as no time information: the countdowns then
  // stay finite and the host is asked again shortly.
  bool usable = answered && hasAllFields(time) && time.tempo > 0.0 &&
                std::isfinite(time.ppqPos) && std::isfinite(barOffset);
  double beatSamples = 0.0;
  double barSamples = 0.0;
  if (usable) {
    beatSamples = rate * 60.0 / time.tempo;
    barSamples = beatsPerBar * beatSamples;
    usable = beatSamples >= kShortestBeatSamples && std::isfinite(barSamples);
  }

  if (!usable) {
    barCountdown = rate * kRetrySeconds;
    host.sendToEditor(kTempoDisplay, 0.0f);
    hostSynced = false;
  } else {
    const double pos = positionInBar(barOffset, beatsPerBar);
    const double trigSyncBeats = settings.trigSyncBeats;
    const double posInGrid = positionInGrid(pos, trigSyncBeats);

    samplesPerBeat = beatSamples;
    samplesPerBar = barSamples;

    // A transport that stands still keeps the countdowns' phase.
    if (time.ppqPos != lastPpqPos) {
      lastPpqPos = time.ppqPos;
      barCountdown = (beatsPerBar - pos) * samplesPerBeat;
      gridCountdown = samplesPerBeat * (trigSyncBeats - posInGrid);
    }

    if (settings.lfoFreqSourceMode != kLfoManual) {
      settings.lfoIncrement = static_cast<float>(kRadiansPerBeatMinute * time.tempo *
                                                 settings.lfoCyclesPerBeat / rate);
    }

    host.sendToEditor(kTempoDisplay, static_cast<float>(time.tempo));
    hostSynced = true;
  }

  tempoSyncValid = true;
}
