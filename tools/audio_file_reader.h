// An input file read with libsndfile, block by block.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "tools/audio_source.h"

class AudioFileReader : public AudioSource {
 public:
  // Throws ToolError when the file cannot be opened or has neither one nor
  // two channels; role names the file in messages ("input").
  explicit AudioFileReader(const std::string& path, std::string role = "input");
  ~AudioFileReader() override;
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  double sampleRate() const override { return info.samplerate; }
  int64_t expectedFrames() const override;
  SampleFormat naturalFormat() const override;
  int channels() const override { return info.channels; }
  int64_t read(float* const* channels, int64_t frames) override;

 private:
  std::string path;
  std::string role;
  SF_INFO info{};
  SNDFILE* file = nullptr;
  std::vector<float> interleaved;
};
