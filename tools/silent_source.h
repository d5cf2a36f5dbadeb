// The input of an instrument's render: no audio channels, only a length, over
// which the MIDI file plays the instrument.
#pragma once

#include <algorithm>

#include "tools/audio_source.h"

class SilentSource : public AudioSource {
 public:
  SilentSource(double sampleRateOfRender, int64_t frames) : rate(sampleRateOfRender), length(frames) {}

  double sampleRate() const override { return rate; }
  int64_t expectedFrames() const override { return length; }
  // As the demo's: an instrument has no input whose format could be kept.
  SampleFormat naturalFormat() const override { return SampleFormat::kPcm24; }
  int channels() const override { return 0; }
  int64_t read(float* const*, int64_t frames) override {
    const int64_t given = std::min(frames, length - position);
    position += given;
    return given;
  }

 private:
  double rate;
  int64_t length;
  int64_t position = 0;
};
