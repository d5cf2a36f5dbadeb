// The built-in input for a first run: eight bars of drums (kick, snare, hats,
// with sharp attacks for the transient detector) and a bass line, 120 BPM,
// 4/4, 44100 Hz stereo. Synthesised identically on every run.
#pragma once

#include <vector>

#include "tools/audio_source.h"

class DemoLoop : public AudioSource {
 public:
  static constexpr double kSampleRate = 44100.0;
  static constexpr double kTempo = 120.0;
  static constexpr int kBars = 8;
  static constexpr int64_t kFrames = 705600;  // eight bars of four beats at 120 BPM

  DemoLoop();

  double sampleRate() const override { return kSampleRate; }
  int64_t expectedFrames() const override { return kFrames; }
  SampleFormat naturalFormat() const override { return SampleFormat::kPcm24; }
  int channels() const override { return 2; }
  int64_t read(float* const* channels, int64_t frames) override;

 private:
  std::vector<float> leftChannel;
  std::vector<float> rightChannel;
  int64_t position = 0;
};
