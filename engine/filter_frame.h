// One frame of the filter and the output stage on both channels, for the
// block loop (engine/block_processing.cpp, engine/modulation_pass.cpp).
#pragma once

#include <cfloat>

#include "engine/chunk_frames.h"
#include "engine/filter_voice.h"

// 0.2 - 0.6666667 in single precision: the soft clip's correction term at 1.
constexpr float kClipCeilingDrop = 0.46666669845581055f;

// The output stage's settings in the form its steps take them, computed once
// for a stretch of frames that share them.
struct OutputMix {
  StereoSample volume;
  float clipCur;
  StereoSample clip;
  StereoSample ceiling;
  StereoSample floor;
  StereoSample dryWet;

  explicit OutputMix(const MixSettings& mix)
      : volume(splat(2.0f * mix.filterVolCur)),
        clipCur(mix.clipCur),
        clip(splat(mix.clipCur)),
        ceiling(splat(1.0f - kClipCeilingDrop * mix.clipCur)),
        floor(splat(-1.0f + kClipCeilingDrop * mix.clipCur)),
        dryWet(splat(mix.dryWetCur)) {}
};

// Both channels' outputs from their wet samples: soft clip, dry/wet, and no
// subnormal output (it comes from a subnormal input on the dry path, or a
// filter tail decaying through the subnormal range before the block end
// clears the states, and would slow every later stage of the host down). Nor
// NaN or infinite output: an input near the float limit overflows the filter,
// and settings far out of range (with an absurd sample rate, which lets the
// smoothed settings jump) reach the output at once; the host gets silence.
// Lane by lane the scalar rules: the branches become selects between values
// computed by the same operations.
inline StereoSample stereoOutput(StereoSample x, StereoSample wet, const OutputMix& mix) {
  if (mix.clipCur != 0.0f) {
    const StereoSample wet2 = wet * wet;
    const StereoSample curve =
        wet + mix.clip * (((wet2 * 0.2f - 0.6666667f) * wet2 + 1.0f) * wet - wet);
    wet = wet > 1.0f ? mix.ceiling : (wet < -1.0f ? mix.floor : curve);
  }
  const StereoSample out = x + (wet - x) * mix.dryWet;
  const StereoSample size = magnitude(out);
  const StereoSample finite = size <= FLT_MAX ? out : splat(0.0f);
  return size >= FLT_MIN ? finite : splat(0.0f);
}

// largestWet collects, lane by lane, the magnitude the clip indicator looks at
// (a NaN leaves it as it is, as a NaN never exceeds 1); noteClip hands it on.
[[gnu::always_inline]] inline void filterFrame(StereoFilterState& state, const FilterVoice& v,
                                               StereoSample& largestWet, const OutputMix& mix,
                                               StereoSample x, float& left, float& right) {
  const StereoSample wet = state.step(x, v, mix.volume);
  const StereoSample size = magnitude(wet);
  largestWet = largestWet < size ? size : largestWet;
  const StereoSample out = stereoOutput(x, wet, mix);
  left = out[0];
  right = out[1];
}

// The flag is only ever 0.0 or 1.0, and only the trace point after the chunk
// reads and clears it.
inline void noteClip(float& clipFlag, StereoSample largestWet) {
  if (clipFlag == 0.0f && (largestWet[0] > 1.0f || largestWet[1] > 1.0f)) clipFlag = 1.0f;
}
