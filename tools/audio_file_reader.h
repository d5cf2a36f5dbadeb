// An input file read with libsndfile, block by block.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "tools/audio_source.h"

class AudioFileReader : public AudioSource {
 public:
  // Throws ToolError when the file cannot be opened or has neither one nor
  // two channels.
  explicit AudioFileReader(const std::string& path);
  ~AudioFileReader() override;
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  double sampleRate() const override { return info.samplerate; }
  int64_t expectedFrames() const override;
  SampleFormat naturalFormat() const override;
  int64_t read(float* left, float* right, int64_t frames) override;

 private:
  std::string path;
  SF_INFO info{};
  SNDFILE* file = nullptr;
  std::vector<float> interleaved;
};
