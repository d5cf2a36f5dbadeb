/*
 * Chooses a container and sample format for an output name, then writes float blocks through
 * libsndfile into a descriptor that is already open. The format is settled first and passed to the
 * writer, which combines it with the rate and channel count and has libsndfile check the result.
 * Blocks are interleaved into a reused buffer as they arrive. finish() comes last, once, because
 * only it reports errors from flushing and closing.
 */
#include "tools/audio_file_writer.h"

#include <unistd.h>

#include <filesystem>

#include "cli/tool_error.h"

namespace {

// The result keeps its dot, so "Take.AIFF" gives ".aiff", and a name without an extension gives an
// empty string. Only A to Z are changed, whatever the locale.
std::string lowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

int subtypeOf(SampleFormat samples) {
  switch (samples) {
    case SampleFormat::kFloat:
      return SF_FORMAT_FLOAT;
    case SampleFormat::kPcm24:
      return SF_FORMAT_PCM_24;
    case SampleFormat::kPcm16:
      return SF_FORMAT_PCM_16;
  }
  // Reached only by a value outside the enumerators.
  return SF_FORMAT_PCM_24;
}

}  // namespace

OutputFormat chooseOutputFormat(const std::string& outputPath,
                                const std::optional<SampleFormat>& requested,
                                SampleFormat natural) {
  OutputFormat format;
  const std::string extension = lowerExtension(outputPath);
  if (extension == ".wav") {
    format.container = SF_FORMAT_WAV;
  } else if (extension == ".aif" || extension == ".aiff") {
    format.container = SF_FORMAT_AIFF;
  } else if (extension == ".flac") {
    format.container = SF_FORMAT_FLAC;
  } else {
    throw ToolError("cannot tell the output format from the name " + outputPath +
                    "; end it in .wav, .aiff or .flac");
  }
  if (format.container == SF_FORMAT_FLAC) {
    if (requested == SampleFormat::kFloat) {
      throw ToolError("FLAC cannot hold float samples; use --format 24 or 16 for " + outputPath);
    }
    // A float request was refused above, so a requested format is 24 or 16 here. Without a
    // request, a float input is written as 24 bits, while 16-bit input stays at 16.
    format.samples = requested.value_or(natural == SampleFormat::kFloat ? SampleFormat::kPcm24
                                                                        : natural);
  } else {
    format.samples = requested.value_or(natural);
  }
  return format;
}

AudioFileWriter::AudioFileWriter(int descriptor, const std::string& displayName,
                                 const OutputFormat& format, double sampleRate, int channels)
    : name(displayName), channelCount(channels) {
  SF_INFO info{};
  // libsndfile takes whole rates, so a fraction is cut off: 44100.5 becomes 44100.
  info.samplerate = static_cast<int>(sampleRate);
  info.channels = channels;
  info.format = format.container | subtypeOf(format.samples);
  if (sf_format_check(&info) == 0) {
    // The constructor has taken over the descriptor, and no libsndfile handle exists yet to close
    // it.
    close(descriptor);
    throw ToolError("libsndfile cannot write this format at " + std::to_string(info.samplerate) +
                    " Hz for " + name);
  }
  // SF_TRUE passes the descriptor on to the handle, so from here sf_close closes both.
  file = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
  if (file == nullptr) {
    close(descriptor);
    throw ToolError("cannot write " + name + ": " + sf_strerror(nullptr));
  }
  // Integer formats clip overs instead of wrapping them round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The peak chunk of float files carries the time of writing, so that two
  // renders of the same input would differ in those bytes alone; without it
  // the same render gives the same file.
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

AudioFileWriter::~AudioFileWriter() {
  // Covers a writer abandoned before finish(), for instance when a render throws. The result of
  // closing is dropped, so this is no substitute for finish().
  if (file != nullptr) sf_close(file);
}

void AudioFileWriter::write(const float* const* channels, int64_t frames) {
  // The buffer is sized to this block, so blocks may vary in length. The handle must still be
  // open, so no write may follow finish().
  interleaved.resize(static_cast<std::size_t>(channelCount * frames));
  for (int64_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channelCount; ++c) {
      interleaved[static_cast<std::size_t>(i * channelCount + c)] = channels[c][i];
    }
  }
  if (sf_writef_float(file, interleaved.data(), frames) != frames) {
    throw ToolError("cannot write " + name + ": " + sf_strerror(file));
  }
}

void AudioFileWriter::finish() {
  sf_write_sync(file);
  // The error has to be read before sf_close, which frees the handle.
  const int error = sf_error(file);
  const int closed = sf_close(file);
  // Cleared before the throw below, so that the destructor does not close the handle a second
  // time.
  file = nullptr;
  if (error != SF_ERR_NO_ERROR || closed != 0) {
    // The handle is gone, so the text is looked up by number. An error from before the close takes
    // precedence over the close's own result.
    throw ToolError("cannot write " + name + ": " + sf_error_number(error != 0 ? error : closed));
  }
}
