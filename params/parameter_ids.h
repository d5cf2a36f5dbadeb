// Parameter indices as the host and the editor's controls know them.
#pragma once

#include <cstdint>

enum ParameterIndex : int32_t {
  kStartIsEnd = 0,
  kStartFreq,
  kEndFreq,
  kAttack,
  kHold,
  kDecay,
  kStartFlip,
  kEndFlip,
  kFilterQ,
  kLpHp,
  kBpLevel,
  kDryWet,
  kFilterVol,
  kClip,
  kDynaQ,
  kTrigSync,
  kThreshold,
  kSelectivity,
  kLfoAmount,
  kLfoDelay,
  kLfoFreq,
  kLfoRange,
  kLfoFreqSource,
  kLfoSync,
  kLfoSyncFlip,
  kEnvSpeed,
  kEnvMod,
  kMidiTrig,
  kMidiTrack,
  kMidiVeloc,
  kNumParams
};

constexpr int32_t kNumPrograms = 16;
