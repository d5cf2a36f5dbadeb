/*
 * Forwards parameter changes straight into the engine's own members, out of line because the
 * header only forward-declares SorvoEngine.
 */
#include "engine/engine_controls.h"

#include "engine/sorvo_engine.h"

// Const here covers the reference member, not the engine behind it, so the record stays writable.
EngineSettings& EngineControls::settings() const { return engine.engineSettings; }

// Stores the position without moving the change count; publishChanges() must follow.
void EngineControls::jumpSweepTo(float position) const { engine.envelope.sweepPos = position; }

void EngineControls::retargetSweepEnd(float position) const { engine.envelope.sweepEnd = position; }

void EngineControls::setLfoSyncFlip(bool on) const { engine.lfo.syncFlipSet(on); }

void EngineControls::setMidiTrig(bool on) const { engine.midi.setTrig(on); }

void EngineControls::setMidiTrack(bool on) const { engine.midi.setTrack(on); }

void EngineControls::setMidiVeloc(bool on) const { engine.midi.setVeloc(on); }

void EngineControls::checkTempo() const { engine.checkTempo(); }

void EngineControls::publishChanges() const { engine.engineSettings.publishChanges(); }
