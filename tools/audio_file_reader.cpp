/*
 * Opens a mono or stereo file, checks it before any audio is read, and hands its samples out as
 * one float array per channel. The constructor either leaves an open handle with a usable channel
 * count and rate or throws; the other methods rely on that. Reading moves forward through the
 * file, reusing one interleaved buffer between calls.
 */
#include "tools/audio_file_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/tool_error.h"

AudioFileReader::AudioFileReader(const std::string& inputPath, std::string fileRole)
    : path(inputPath), role(std::move(fileRole)) {
  // libsndfile words a missing or unreadable file as a "System error"; the
  // system's own reason reads better.
  if (FILE* probe = std::fopen(path.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    throw ToolError("cannot read the " + role + " " + path + ": " + std::strerror(errno));
  }
  file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    throw ToolError("cannot read the " + role + " " + path + ": " + sf_strerror(nullptr));
  }
  if (info.channels != 1 && info.channels != 2) {
    const int channels = info.channels;
    // The destructor does not run when the constructor throws, so the handle has to be closed
    // here, and likewise in the sample rate check below.
    sf_close(file);
    file = nullptr;
    throw ToolError("the " + role + " " + path + " has " + std::to_string(channels) +
                    " channels; drovanelle takes mono or stereo files");
  }
  if (info.samplerate <= 0) {
    sf_close(file);
    file = nullptr;
    throw ToolError("the " + role + " " + path + " has no valid sample rate");
  }
}

AudioFileReader::~AudioFileReader() {
  if (file != nullptr) sf_close(file);
}

int64_t AudioFileReader::expectedFrames() const {
  // Streams of unknown length report a huge count; a day of audio is the most
  // the progress display believes.
  const int64_t aDay = static_cast<int64_t>(info.samplerate) * 86400;
  // At 48000 Hz the limit is 4147200000 frames, more than 32 bits hold, hence the 64-bit product.
  // A negative or larger count becomes 0.
  return info.frames >= 0 && info.frames <= aDay ? info.frames : 0;
}

SampleFormat AudioFileReader::naturalFormat() const {
  // The mask leaves only the sample encoding, so the container and byte order play no part.
  // Encodings of 16 bits or fewer share one result, and 20-bit ALAC goes up to 24.
  switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_ALAC_16:
    case SF_FORMAT_DPCM_8:
    case SF_FORMAT_DPCM_16:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return SampleFormat::kPcm16;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24:
      return SampleFormat::kPcm24;
    default:
      // Floats, 32-bit integers and lossy codecs: keep everything the
      // effect computes.
      return SampleFormat::kFloat;
  }
}

int64_t AudioFileReader::read(float* const* channels, int64_t frames) {
  interleaved.resize(static_cast<std::size_t>(frames * info.channels));
  const sf_count_t got = sf_readf_float(file, interleaved.data(), frames);
  // A short count alone means the end of the file; only the handle's error state tells a failed
  // read from that.
  if (got < frames && sf_error(file) != SF_ERR_NO_ERROR) {
    throw ToolError("cannot read the " + role + " " + path + ": " + sf_strerror(file));
  }
  for (sf_count_t i = 0; i < got; ++i) {
    for (int c = 0; c < info.channels; ++c) {
      // Frames lie one after another in the buffer: in stereo, the right sample of frame 3 is at 3
      // * 2 + 1 = 7. Each target array needs room for the frames asked for.
      channels[c][i] = interleaved[static_cast<std::size_t>(i * info.channels + c)];
    }
  }
  return got;
}
