// Everything the parameter model and resume() compute for the audio path: the
// stored parameter values, the settings derived from them once per change, and
// the sample-rate dependent values. Written on whichever thread changes a
// parameter, read by the audio thread every sample (see relaxed.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/relaxed.h"

// A switch value whose step lies outside every table row.
constexpr uint8_t kNoStep = 255;

enum FlipMode : uint8_t { kFlipNone = 0, kFlipAlternate = 1, kFlipSampleHold = 2 };
enum DynaQMode : uint8_t {
  kDynaQOff = 0,
  kDynaQDuringHold = 1,
  kDynaQDuringDecay = 2,
  kDynaQFollowFreq = 3,
  kDynaQFollowFreqInverse = 4,
};
enum TrigSyncMode : uint8_t {
  kTrigAudio = 0,
  kTrigHalfNote = 1,
  kTrigQuarterNote = 2,
  kTrigEighthNote = 3,
  kTrigSixteenthNote = 4,
  kTrigFromLfo = 5,
};
enum LfoFreqSourceMode : uint8_t { kLfoManual = 0, kLfoSixteenthNote = 5 };
enum LfoSyncMode : uint8_t { kLfoSyncNone = 0, kLfoSyncTrigger = 1, kLfoSyncHostBar = 2 };

struct EngineSettings {
  // Stored parameter values (normalised; hold and decay are seconds).
  Relaxed<bool> startIsEnd{false};
  Relaxed<float> startFreq{0.1f};
  Relaxed<float> endFreq{0.9f};
  Relaxed<float> attack{0.1f};
  Relaxed<float> hold{0.1f};
  Relaxed<float> decay{0.5f};
  Relaxed<float> startFlip{0.0f};
  Relaxed<float> endFlip{0.0f};
  Relaxed<float> filterQ{1.0f};
  Relaxed<float> lpHp{1.0f};
  Relaxed<float> bpLevel{0.0f};
  Relaxed<float> dryWet{1.0f};
  Relaxed<float> filterVol{1.0f};
  Relaxed<float> clip{0.0f};
  Relaxed<float> dynaQ{0.0f};
  Relaxed<float> trigSync{0.0f};
  Relaxed<float> threshold{0.0f};
  Relaxed<float> selectivity{0.3f};
  Relaxed<float> lfoAmount{0.0f};
  Relaxed<float> lfoDelay{0.0f};
  Relaxed<float> lfoFreq{0.5f};
  Relaxed<float> lfoRange{0.0f};
  Relaxed<float> lfoFreqSource{0.0f};
  Relaxed<float> lfoSync{0.0f};
  Relaxed<float> lfoSyncFlip{0.0f};
  Relaxed<float> envSpeed{0.5f};
  Relaxed<float> envMod{0.5f};
  Relaxed<float> midiTrig{0.0f};
  Relaxed<float> midiTrack{0.0f};
  Relaxed<float> midiVeloc{0.0f};

  // Sweep span (Dyna-Q follow modes).
  Relaxed<float> sweepLow{0.0f};
  Relaxed<float> sweepScale{0.0f};
  Relaxed<float> sweepFlat{0.0f};

  // Envelope times.
  Relaxed<float> attackTime{0.025f};
  Relaxed<float> attackLength{0.0f};
  Relaxed<float> holdLength{0.0f};
  Relaxed<float> decayLength{22050.0f};
  Relaxed<int32_t> attackEnd{0};
  Relaxed<int32_t> holdEnd{0};
  Relaxed<int32_t> decayEnd{22050};
  Relaxed<float> attackStep{1.0f};
  Relaxed<float> decayStep{1.0f};
  Relaxed<float> attackCurve{1.0f};

  // Switch steps (kNoStep or another value outside a table for values outside 0..1).
  Relaxed<uint8_t> startFlipMode{0};
  Relaxed<uint8_t> endFlipMode{0};
  Relaxed<uint8_t> dynaQMode{0};
  Relaxed<uint8_t> trigSyncMode{0};
  Relaxed<uint8_t> lfoFreqSourceMode{0};
  Relaxed<uint8_t> lfoSyncMode{0};

  // Resonance window.
  Relaxed<float> dynaQLow{0.0f};
  Relaxed<float> dynaQSpan{0.0f};

  // Trigger source.
  Relaxed<double> trigSyncBeats{0.0};
  Relaxed<bool> trigFromAudio{false};
  Relaxed<bool> trigFromHost{false};
  Relaxed<bool> trigFromLfo{false};

  // LFO.
  Relaxed<float> lfoDepth{0.0f};
  Relaxed<float> lfoFadeStep{0.0f};
  // Also written by the host-time fetch on the audio thread.
  Relaxed<float> lfoIncrement{0.01f};
  Relaxed<double> lfoRangeFactor{1.0};
  Relaxed<double> lfoCyclesPerBeat{0.0};
  Relaxed<bool> sampleHoldFromLfo{true};

  // Envelope follower.
  Relaxed<float> envFollowCoeff{0.0f};
  Relaxed<float> envModDepth{0.0f};

  // Sample-rate dependent values set by resume(); before the first resume they
  // hold the 44100 Hz values, except lfoRateScale, which parameters applied at
  // construction see as 0.001.
  Relaxed<float> currentSampleRate{44100.0f};
  Relaxed<int32_t> traceInterval{441};
  Relaxed<int32_t> holdOffLength{551};
  Relaxed<float> detectorDecayRate{1.0f / 551.0f};
  Relaxed<float> slewStep{88.2f / 44100.0f};
  Relaxed<float> lfoRateScale{0.001f};
  Relaxed<float> piOverSampleRate{3.1415927f / 44100.0f};

  // Every writer of the fields above (and of the engine state the parameters
  // set: sweepPos, sweepEnd, the LFO restart sign, the MIDI switches and
  // offsets) calls publishChanges() after its writes. The audio thread keeps a
  // plain copy of the settings it reads at every sample and takes a new one
  // whenever the count has moved, so a change still shows from the next sample
  // on: the release here and the acquire in changeCount() make every write
  // before a publication visible to the copy taken after seeing it.
  void publishChanges() { changes.fetch_add(1, std::memory_order_release); }
  uint32_t changeCount() const { return changes.load(std::memory_order_acquire); }

 private:
  std::atomic<uint32_t> changes{0};
};
