/*
 * Walks two files in step, block by block, and accumulates the largest and the squared difference
 * over the frames and channels they share. The handles live in a small owner type, so a failure to
 * open the second file still closes the first. Extra frames or channels do not count as differing
 * samples; they show only in the two shapes.
 */
#include "tools/audio_difference.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cli/tool_error.h"

namespace {

struct SoundFile {
  explicit SoundFile(const std::string& path) {
    file = sf_open(path.c_str(), SFM_READ, &info);
    // A constructor that throws gets no destructor call, so sf_close never sees this null handle.
    if (file == nullptr) throw ToolError("cannot read " + path + ": " + sf_strerror(nullptr));
  }
  ~SoundFile() { sf_close(file); }
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  AudioShape shape() const { return {info.frames, info.samplerate, info.channels}; }

  SF_INFO info{};
  SNDFILE* file = nullptr;
};

}  // namespace

AudioDifference compareAudioFiles(const std::string& pathA, const std::string& pathB) {
  SoundFile a(pathA);
  SoundFile b(pathB);
  AudioDifference result;
  result.a = a.shape();
  result.b = b.shape();
  const int channels = std::min(a.info.channels, b.info.channels);
  constexpr sf_count_t kBlock = 16384;
  std::vector<double> blockA(static_cast<std::size_t>(kBlock * a.info.channels));
  std::vector<double> blockB(static_cast<std::size_t>(kBlock * b.info.channels));
  double sumOfSquares = 0.0;
  int64_t compared = 0;
  for (int64_t frame = 0;;) {
    const sf_count_t gotA = sf_readf_double(a.file, blockA.data(), kBlock);
    const sf_count_t gotB = sf_readf_double(b.file, blockB.data(), kBlock);
    const sf_count_t both = std::min(gotA, gotB);
    for (sf_count_t i = 0; i < both; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Each buffer is indexed with its own file's channel count, so a stereo file can be
        // compared with a mono one.
        const double x = blockA[static_cast<std::size_t>(i * a.info.channels + c)];
        const double y = blockB[static_cast<std::size_t>(i * b.info.channels + c)];
        const double difference = std::abs(x - y);
        // A NaN differs from everything, itself included.
        if (difference != 0.0 || x != y) {
          if (result.samplesEqual) {
            result.samplesEqual = false;
            // frame is the block's start: index 10 of the second block is frame 16384 + 10 =
            // 16394.
            result.firstFrame = frame + i;
            result.firstChannel = c + 1;
          }
          // std::max would drop a NaN given as its second argument, so infinity stands in for it.
          // The sum below does turn NaN, and the RMS with it.
          result.peak = std::max(result.peak, std::isnan(difference) ? INFINITY : difference);
          sumOfSquares += difference * difference;
        }
      }
    }
    compared += both * channels;
    frame += both;
    if (gotA < kBlock || gotB < kBlock) break;
  }
  // compared counts samples, not frames: 100 shared frames of stereo give 200. With nothing in
  // common the RMS stays 0.
  if (compared > 0) result.rms = std::sqrt(sumOfSquares / static_cast<double>(compared));
  return result;
}
