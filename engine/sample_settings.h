// The settings the per-sample steps read, as plain values. The block loop
// takes a copy at the start of each chunk and ends a chunk before the first
// sample that finds a change published since (EngineSettings::publishChanges),
// instead of loading each shared field at every sample: a relaxed atomic load is a memory access the
// compiler may neither keep in a register nor merge, and the per-sample path
// reads some forty of them.
#pragma once

#include <cstdint>

#include "engine/engine_settings.h"

struct SampleSettings {
  // Detector.
  int32_t holdOffLength;
  float detectorDecayRate;
  float envModDepth;
  float envFollowCoeff;
  float selectivity;
  float threshold;
  // Trigger sources and the host grid.
  bool trigFromAudio;
  bool trigFromHost;
  bool trigFromLfo;
  double trigSyncBeats;
  // Envelope.
  bool startIsEnd;
  float startFreq;
  float endFreq;
  uint8_t startFlipMode;
  uint8_t endFlipMode;
  int32_t holdEnd;
  int32_t decayEnd;
  float attackStep;
  float decayStep;
  // LFO.
  float lfoIncrement;
  float lfoDepth;
  float lfoFadeStep;
  float attackCurve;
  float lfoSyncFlip;
  uint8_t lfoSyncMode;
  bool sampleHoldFromLfo;
  // Resonance.
  uint8_t dynaQMode;
  float filterQ;
  float dynaQLow;
  float dynaQSpan;
  float sweepLow;
  float sweepScale;
  float sweepFlat;
  // Targets of the smoothed settings, and the filter and trace.
  float clip;
  float dryWet;
  float lpHp;
  float bpLevel;
  float filterVol;
  float piOverSampleRate;
  int32_t traceInterval;

  static SampleSettings from(const EngineSettings& s) {
    return {s.holdOffLength,    s.detectorDecayRate, s.envModDepth, s.envFollowCoeff,
            s.selectivity,      s.threshold,         s.trigFromAudio, s.trigFromHost,
            s.trigFromLfo,      s.trigSyncBeats,     s.startIsEnd,  s.startFreq,
            s.endFreq,          s.startFlipMode,     s.endFlipMode, s.holdEnd,
            s.decayEnd,         s.attackStep,        s.decayStep,   s.lfoIncrement,
            s.lfoDepth,         s.lfoFadeStep,       s.attackCurve, s.lfoSyncFlip,
            s.lfoSyncMode,      s.sampleHoldFromLfo, s.dynaQMode,   s.filterQ,
            s.dynaQLow,         s.dynaQSpan,         s.sweepLow,    s.sweepScale,
            s.sweepFlat,        s.clip,              s.dryWet,      s.lpHp,
            s.bpLevel,          s.filterVol,         s.piOverSampleRate, s.traceInterval};
  }
};
