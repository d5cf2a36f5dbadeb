// Host time: the block-start fetch of tempo and position and the per-sample
// bar and grid countdowns that produce bar and grid ticks. Audio thread, except
// tempoSyncValid, which parameter changes and the editor clear as well
// (SorvoEngine::checkTempo).
#pragma once

#include "engine/engine_settings.h"
#include "engine/relaxed.h"

class EngineHost;

// The countdown state only the audio thread touches, so that the block loop can
// work on a copy of it (see ModulationState).
struct HostCountdowns {
  bool hostSynced = false;
  double barCountdown = 0.0;
  double gridCountdown = 0.0;
  double samplesPerBeat = 22050.0;
  double samplesPerBar = 22050.0;
  double lastPpqPos = -99999999.0;
  bool barTick = false;
  bool gridTick = false;

  // Every sample, before the modulation step; trigSyncBeats is the grid
  // interval. Returns whether a bar start or a grid point passed, after which
  // the host is to be asked again. Inline: it runs inside the block loop.
  bool step(double trigSyncBeats) {
    // Without host time the ticks stay false: no grid triggers, no bar restarts.
    bool passed = false;
    if (barCountdown < 1.0) [[unlikely]] {
      barTick = hostSynced;
      passed = true;
      barCountdown += samplesPerBar;
    }
    barCountdown -= 1.0;

    if (gridCountdown < 1.0) [[unlikely]] {
      gridTick = hostSynced;
      passed = true;
      gridCountdown = samplesPerBeat * trigSyncBeats;
    }
    gridCountdown -= 1.0;
    return passed;
  }
};

struct HostClock : HostCountdowns {
  // Aligned like the countdowns so that it cannot sit in their tail padding,
  // which the block loop's copy of them reads and writes.
  alignas(HostCountdowns) Relaxed<bool> tempoSyncValid{false};

  // Block start, when tempoSyncValid is false: reads the host's time, realigns
  // the countdowns, sets a tempo-synced LFO rate and sends the tempo display.
  void fetch(EngineSettings& settings, EngineHost& host);
};
