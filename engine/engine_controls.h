// What the parameter application writes into the engine, and the only way it
// has in: the settings record, and the few pieces of the engine's running state
// that a parameter moves at once. The engine hands it out
// (SorvoEngine::controls()); it refers to the engine and is cheap to copy.
//
// Threads: every operation runs on whichever thread changes a parameter (the
// host's user-interface thread; its audio thread for automation between
// blocks, or inside a block through an editor message), possibly while a block
// runs. The audio thread reads all of it: each field written is a Relaxed<T>
// (engine/relaxed.h), and publishChanges() after the writes of one change makes
// the audio path take them from its next sample on.
#pragma once

class SorvoEngine;
struct EngineSettings;

class EngineControls {
 public:
  // The stored values and the settings derived from them, written field by
  // field (engine/engine_settings.h).
  EngineSettings& settings() const;

  // Start=End switched on: the filter jumps to the position at once.
  void jumpSweepTo(float position) const;
  // End Freq: a running sweep ends at the new position.
  void retargetSweepEnd(float position) const;
  // LFO Sync Flip set on or off (see Lfo::syncFlipSet).
  void setLfoSyncFlip(bool on) const;
  // The MIDI switches (see MidiInput).
  void setMidiTrig(bool on) const;
  void setMidiTrack(bool on) const;
  void setMidiVeloc(bool on) const;
  // A tempo-related change: the next block asks the host for its time.
  void checkTempo() const;

  // After the writes of one change.
  void publishChanges() const;

 private:
  friend class SorvoEngine;
  explicit EngineControls(SorvoEngine& controlled) : engine(controlled) {}

  SorvoEngine& engine;
};
