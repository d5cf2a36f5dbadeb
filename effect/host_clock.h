// Host time: the block-start fetch of tempo and position and the per-sample
// bar and grid countdowns that produce bar and grid ticks. Audio thread, except
// tempoSyncValid, which parameter changes and the editor clear.
#pragma once

#include "engine/engine_settings.h"
#include "engine/relaxed.h"

class EngineHost;

struct HostClock {
  Relaxed<bool> tempoSyncValid{false};
  bool hostSynced = false;
  double barCountdown = 0.0;
  double gridCountdown = 0.0;
  double samplesPerBeat = 22050.0;
  double samplesPerBar = 22050.0;
  double lastPpqPos = -99999999.0;
  bool barTick = false;
  bool gridTick = false;

  // Block start, when tempoSyncValid is false: reads the host's time, realigns
  // the countdowns, sets a tempo-synced LFO rate and sends the tempo display.
  void fetch(EngineSettings& settings, EngineHost& host);
  // Every sample, before the modulation step. Reads the grid interval
  // (trigSyncBeats) when a grid point passes.
  void countdownStep(const EngineSettings& settings);
};
