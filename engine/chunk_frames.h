// What the block loop's modulation pass hands its filter pass for each sample
// of a chunk (engine/block_processing.cpp, engine/modulation_pass.cpp).
#pragma once

#include <cstdint>

// A block is processed in chunks of at most this many samples (see
// SorvoEngine::processFrames).
constexpr int32_t kChunkFrames = 128;

// What the filter pass needs of the smoothed settings, per sample or, while
// none of them moves, for a whole stretch of a chunk.
struct MixSettings {
  float damping;
  float bandGain;
  float highGain;
  float lowGain;
  float filterVolCur;
  float clipCur;
  float dryWetCur;
};

struct ChunkFrames {
  // The inputs as the filter takes them: the host's buffers, or, once the
  // chunk has had a non-finite sample (taken as silence), the copies below.
  const float* left;
  const float* right;
  float leftCopy[kChunkFrames];
  float rightCopy[kChunkFrames];
  // Sine argument, frequency * piOverSampleRate.
  float argument[kChunkFrames];
  // The mix settings hold still most of the time: `steady` is in force from the
  // chunk's first sample up to steadyUntil, `varying` from there on.
  MixSettings steady;
  int32_t steadyUntil;
  MixSettings varying[kChunkFrames];
};
