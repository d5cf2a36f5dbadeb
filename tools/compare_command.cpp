/*
 * Compares two audio files and turns the result into printed lines and an exit status. The
 * arguments are parsed first, then the files are compared, and the shape of each file is printed
 * before the verdict. A verdict of equal samples or of a tolerated difference gives status 0 only
 * when both files have the same shape. A ToolError from any of these steps ends in one handler,
 * which prints it to stderr and returns 2.
 */
#include "tools/compare_command.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_error.h"
#include "tools/audio_difference.h"

namespace {

constexpr const char* kUsage = "usage: drovanelle compare A B [--tolerance DB]";

struct CompareOptions {
  std::string a;
  std::string b;
  std::optional<double> toleranceDb;
};

CompareOptions parse(int argc, char** argv) {
  CompareOptions options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--tolerance") {
      if (i + 1 >= argc) throw UsageError("--tolerance needs a level in dBFS, e.g. -96");
      const std::string text = argv[++i];
      std::size_t used = 0;
      double level = 0.0;
      try {
        level = std::stod(text, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // stod stops at the first character it cannot use, so the whole text must have been
      // consumed: "-96dB" converts three of five characters and is refused. NaN converts but would
      // make the later comparison with the peak false every time.
      if (used != text.size() || std::isnan(level))
        throw UsageError("--tolerance takes a level in dBFS, e.g. -96, not \"" + text + "\"");
      options.toleranceDb = level;
    } else if (arg.starts_with("-") && arg.size() > 1) {
      // A lone "-" falls through and counts as a file name.
      throw UsageError("compare has no option " + std::string(arg) + "; " + kUsage);
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() != 2) throw UsageError(std::string("compare takes two files; ") + kUsage);
  options.a = files[0];
  options.b = files[1];
  return options;
}

std::string dbfs(double level) {
  // The logarithm of zero is minus infinity, so silence is worded here. A level of 0.5 gives 20 *
  // log10(0.5), printed as -6.0 dBFS.
  if (level <= 0.0) return "-inf dBFS";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f dBFS", 20.0 * std::log10(level));
  return text;
}

void printShape(const char* label, const std::string& path, const AudioShape& shape) {
  std::printf("%s: %s: %lld frames, %d Hz, %d channel%s\n", label, path.c_str(),
              static_cast<long long>(shape.frames), shape.sampleRate, shape.channels,
              shape.channels == 1 ? "" : "s");
}

}  // namespace

int compareMain(int argc, char** argv) {
  try {
    const CompareOptions options = parse(argc, argv);
    const AudioDifference d = compareAudioFiles(options.a, options.b);
    printShape("A", options.a, d.a);
    printShape("B", options.b, d.b);
    if (d.a.frames != d.b.frames) std::printf("the lengths differ\n");
    if (d.a.sampleRate != d.b.sampleRate) std::printf("the sample rates differ\n");
    if (d.a.channels != d.b.channels) std::printf("the channel counts differ\n");
    const char* over = d.sameShape() ? "" : " (over the frames and channels both have)";
    if (d.samplesEqual) {
      std::printf("identical: every sample is the same%s\n", over);
      // Equal samples over the common part are not enough: a file that is merely longer still
      // gives 1.
      return d.sameShape() ? 0 : 1;
    }
    std::printf("different: first at frame %lld, channel %d; difference peak %s, RMS %s%s\n",
                static_cast<long long>(*d.firstFrame), d.firstChannel, dbfs(d.peak).c_str(),
                dbfs(d.rms).c_str(), over);
    // The peak decides, not the RMS. With a tolerance of -96, a peak of 0.00001 is -100 dBFS and
    // passes, while 0.0001 is -80 dBFS and fails.
    if (options.toleranceDb && d.sameShape() && 20.0 * std::log10(d.peak) <= *options.toleranceDb) {
      std::printf("within the tolerance of %.1f dBFS\n", *options.toleranceDb);
      return 0;
    }
    return 1;
  } catch (const ToolError& error) {
    std::fprintf(stderr, "drovanelle compare: %s\n", error.what());
    return 2;
  }
}
