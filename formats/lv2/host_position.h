// The host's transport as LV2 reports it (time:Position objects, sent when it
// changes) turned into the plug-in tier's host-time record. Between two
// objects the position moves on with the frames at the last speed and tempo,
// so the record for any frame is that frame's position. Audio thread.
#pragma once

#include <cstdint>
#include <optional>

#include "plugin/plugin_time.h"

// What one time:Position object carries; a host may leave any of it out.
struct PositionUpdate {
  std::optional<double> bar;
  std::optional<double> barBeat;
  std::optional<double> beatsPerBar;
  std::optional<double> beatUnit;
  std::optional<double> beatsPerMinute;
  std::optional<double> speed;
};

class HostPosition {
 public:
  void setSampleRate(double rate) { sampleRate = rate; }

  // An object that applies from `frame` of the current run on.
  void update(const PositionUpdate& update, int64_t frame);
  // The record at `frame` of the current run; false until the host has sent a
  // position at all ("no time information").
  bool timeAt(int64_t frame, PluginTime& time) const;
  // The current run ends after `frames`: frame 0 of the next one is that much
  // later.
  void endRun(uint32_t frames) { referenceFrame -= frames; }

 private:
  struct BarAndBeat {
    double bar;
    double beat;
  };
  // Beats (of beatUnit) per frame at the last speed and tempo.
  double beatsPerFrame() const;
  // The position at `frame` of the current run, the beat within its bar.
  BarAndBeat positionAt(int64_t frame) const;

  double sampleRate = 44100.0;
  bool anyPosition = false;
  bool hasBar = false;
  bool hasBarBeat = false;
  bool hasBeatsPerBar = false;
  bool hasTempo = false;
  bool hasSpeed = false;
  double bar = 0.0;
  double barBeat = 0.0;
  double beatsPerBar = 4.0;
  double beatUnit = 4.0;
  double beatsPerMinute = 120.0;
  double speed = 0.0;
  // Frame of the current run at which bar and barBeat held; at or below 0
  // for an object of an earlier run.
  int64_t referenceFrame = 0;
};
