// The rendered signal written with libsndfile into a pending output; the
// container follows the destination's extension.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "tools/command_line.h"

struct OutputFormat {
  int container = 0;  // SF_FORMAT_WAV, SF_FORMAT_AIFF or SF_FORMAT_FLAC
  SampleFormat samples = SampleFormat::kPcm24;
};

// The container from the extension of outputPath and the sample format asked
// for, or the input's natural one where the container can hold it. Throws
// ToolError for an unknown extension or an impossible combination.
OutputFormat chooseOutputFormat(const std::string& outputPath,
                                const std::optional<SampleFormat>& requested,
                                SampleFormat natural);

class AudioFileWriter {
 public:
  // Takes over descriptor (an open, empty file). Throws ToolError.
  AudioFileWriter(int descriptor, const std::string& displayName, const OutputFormat& format,
                  double sampleRate, int channels);
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // One array per channel.
  void write(const float* const* channels, int64_t frames);
  // Flushes and closes; throws ToolError if anything failed to reach the disk.
  void finish();

 private:
  std::string name;
  int channelCount;
  SNDFILE* file = nullptr;
  std::vector<float> interleaved;
};
