// Renders through Debian's Ardour, headless, for every plug-in format Ardour
// loads: the built plug-in scanned in a private home, a session made by a Lua
// script (one stereo track, the test input, the plug-in with a program or
// parameter values, a fixed tempo), saved, and exported by ardourN-export
// three times; each export must equal `drovanelle render` of the same input
// and settings from one second on. Ardour runs a plug-in on silence with the
// transport stopped for a wall-clock-dependent time before an export rolls,
// so the cases use settings whose sound one second in does not depend on it:
// no LFO, sweeps triggered by the input's transients (none on silence) or by
// the host's grid with attack and hold 0 (a sweep that starts at once).
// Exits 77 (skipped) when Ardour is not installed, unless
// DROVANELLE_REQUIRE_ARDOUR is set, as CI sets it.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "params/parameter_catalogue.h"
#include "tests/ardour/ardour_host.h"
#include "tests/ardour/session_input.h"
#include "tests/tool/audio_fixtures.h"
#include "tests/tool/tool_runner.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr std::size_t kInputFrames = 5 * kSampleRate;
constexpr std::size_t kCompareFrom = kSampleRate;
// ardourN-export runs the dummy backend at its period of 1024 samples, and
// the plug-in's blocks with it; the host time a plug-in reads at a block start
// steers the grid, so the reference is rendered in the same blocks.
constexpr int kArdourBlockSize = 1024;
constexpr int kRendersPerCase = 3;

std::optional<ArdourPrograms>& ardour() {
  static std::optional<ArdourPrograms> programs = findArdour();
  return programs;
}

struct FormatRow {
  const char* key;
  PluginFormat format;
};

const FormatRow kFormats[] = {
    {"vst2", {"VST 2.4", DROVANELLE_PLUGIN_PATH, "LXVST_PATH", "LXVST", "Drovanelle",
              "ardour-vst-scanner", false, ""}},
    {"lv2", {"LV2", DROVANELLE_LV2_BUNDLE, "LV2_PATH", "LV2", "urn:vandrek:drovanelle", "", false,
             ""}},
    {"vst3", {"VST 3", DROVANELLE_VST3_BUNDLE, "VST3_PATH", "VST3", "Drovanelle",
              "ardour-vst3-scanner", true, ".vst3"}},
};

// The values as Ardour's controls take them for the format: a switch of n
// positions in VST 3's plain units is its position, value * (n - 1).
std::vector<ParameterValue> asArdourSetsThem(const PluginFormat& format,
                                             const std::vector<ParameterValue>& parameters) {
  std::vector<ParameterValue> values = parameters;
  if (!format.switchesInPositions) return values;
  for (ParameterValue& parameter : values) {
    const int positions = parameterPositions(parameter.index);
    if (positions > 1) parameter.value = std::round(parameter.value * static_cast<float>(positions - 1));
  }
  return values;
}

struct RenderCase {
  const char* key;
  const char* description;
  const char* program;  // "" keeps the start-up program
  double tempo;
  std::vector<ParameterValue> parameters;
};

const RenderCase kCases[] = {
    // A factory program as Ardour loads it; sweeps triggered by the input's
    // transients.
    {"program", "\"Banjo Pluck\", triggered by transients", "Banjo Pluck", 120.0, {}},
    // On the host's beat grid, every quarter note. Ardour hands a plug-in its
    // position in whole ticks of 1/1920 quarter note, which at most tempos
    // moves a grid point by up to half a tick (5.4 samples at 128 BPM) against
    // the exact position `drovanelle render` gives. At this tempo a beat is
    // 15728.64 samples and a block of 1024 samples exactly 125 ticks, so
    // every position Ardour gives is exact, and no grid point in the clip lies
    // within 0.04 samples of a sample boundary, where rounding could move it.
    {"grid",
     "\"Banjo Pluck\" with Trig Sync \"Quarter Note\"",
     "Banjo Pluck",
     168.2281494140625,
     {{15, 0.4f}}},
    // Parameter values set through Ardour's controls on the start-up program:
    // Filter Q, LP <> HP, BP-Level, Dry-Wet, Clip on, Dyna-Q on, Threshold.
    {"parameters",
     "parameter values on the start-up program",
     "",
     120.0,
     {{8, 0.8f}, {9, 0.35f}, {10, 0.5f}, {11, 0.7f}, {13, 1.0f}, {14, 1.0f}, {16, 0.2f}}},
};

// Noise bursts every 0.3 s, each decaying over about 30 ms, over two quiet
// tones: transients to trigger on and steady sound to filter.
AudioData testInput() {
  AudioData audio;
  audio.sampleRate = kSampleRate;
  audio.channels.assign(2, std::vector<float>(kInputFrames));
  uint32_t noise = 12345;
  for (std::size_t i = 0; i < kInputFrames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double burst = 0.5 * std::exp(-30.0 * static_cast<double>(i % 13230) / kSampleRate);
    for (int c = 0; c < 2; ++c) {
      noise = noise * 1664525u + 1013904223u;
      const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
      const double tone = 0.1 * std::sin(2.0 * M_PI * (c == 0 ? 110.0 : 165.0) * t);
      audio.channels[static_cast<std::size_t>(c)][i] = static_cast<float>(burst * white + tone);
    }
  }
  return audio;
}

std::string tail(const std::string& text) {
  return text.size() > 3000 ? "..." + text.substr(text.size() - 3000) : text;
}

struct Comparison {
  std::size_t differingSamples = 0;
  std::size_t firstDifferentFrame = 0;
  double largestDifference = 0.0;
};

Comparison compareFrom(const AudioData& ardour, const AudioData& reference, std::size_t from) {
  Comparison result;
  for (std::size_t c = 0; c < reference.channels.size(); ++c) {
    for (std::size_t i = from; i < reference.frames(); ++i) {
      if (ardour.channels[c][i] == reference.channels[c][i]) continue;
      const double difference =
          std::fabs(static_cast<double>(ardour.channels[c][i]) - reference.channels[c][i]);
      if (result.differingSamples == 0 || i < result.firstDifferentFrame) {
        result.firstDifferentFrame = i;
      }
      ++result.differingSamples;
      result.largestDifference = std::fmax(result.largestDifference, difference);
    }
  }
  return result;
}

struct Combination {
  const FormatRow* format;
  const RenderCase* renderCase;
};

void PrintTo(const Combination& combination, std::ostream* out) {
  *out << combination.format->format.name << ", " << combination.renderCase->description;
}

class ArdourRender : public ::testing::TestWithParam<Combination> {};

TEST_P(ArdourRender, EqualsTheCommandLineHostFromOneSecondOn) {
  const PluginFormat& format = GetParam().format->format;
  const RenderCase& c = *GetParam().renderCase;
  const ScratchDirectory scratch;
  const ArdourHost host(*ardour(), format, scratch.path("home"));

  const ProcessRun scan = host.scan();
  ASSERT_EQ(scan.exitCode, 0) << format.scanner << " failed:\n" << tail(scan.output);
  if (!format.scanner.empty()) {
    EXPECT_NE(scan.output.find("Found Plugin"), std::string::npos) << scan.output;
    EXPECT_EQ(scan.output.find("ERROR"), std::string::npos) << scan.output;
  }

  const std::string input = scratch.path("input.wav");
  const AudioData inputAudio = testInput();
  writeAudio(input, inputAudio, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

  const std::string session = scratch.path("session");
  const auto buildOnce = [&] {
    return host.buildSession(session, c.program, c.tempo, asArdourSetsThem(format, c.parameters));
  };
  ProcessRun build = buildOnce();
  if (build.exitCode > 128) {
    // Once in some tens of runs with the whole suite loading the machine,
    // ardourN-lua has died on a signal while building the session, before
    // anything was saved; as with the hung export, once more, and a second
    // crash fails.
    std::printf("%s, %s: the session script ended on signal %d; run again\n%s\n",
                format.name.c_str(), c.description, build.exitCode - 128, tail(build.output).c_str());
    std::filesystem::remove_all(session);
    build = buildOnce();
  }
  ASSERT_EQ(build.exitCode, 0) << "the session script failed:\n" << tail(build.output);
  const std::string logEntry = host.scanLogEntry();
  EXPECT_NE(logEntry.find("scan-result=\"0\""), std::string::npos)
      << "Ardour's scan log: " << (logEntry.empty() ? "no entry" : logEntry);
  addInputToSession(sessionFile(session), input, 2, static_cast<int64_t>(kInputFrames));

  char tempo[32];
  std::snprintf(tempo, sizeof tempo, "%.17g", c.tempo);
  std::vector<std::string> render{"render", input, "-o", scratch.path("reference.wav"),
                                  "--plugin", format.builtPath, "--tempo", tempo,
                                  "--block-size", std::to_string(kArdourBlockSize), "--format",
                                  "float", "--quiet"};
  if (*c.program != '\0') render.insert(render.end(), {"--program", c.program});
  for (const ParameterValue& parameter : c.parameters) {
    char value[48];
    std::snprintf(value, sizeof value, "%d=%.9g", parameter.index, parameter.value);
    render.insert(render.end(), {"--set", value});
  }
  const ToolRun reference = runTool(render);
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const AudioData referenceAudio = readAudio(scratch.path("reference.wav"));

  for (int n = 1; n <= kRendersPerCase; ++n) {
    const std::string output = scratch.path("ardour-" + std::to_string(n) + ".wav");
    ProcessRun exported = host.exportSession(session, output);
    if (exported.hung) {
      // Now and then ardourN-export never starts exporting: its main thread and
      // its butler thread wait for each other. That is Ardour's; once more.
      std::printf("%s, %s: ardour-export %d hung before exporting; run again\n",
                  format.name.c_str(), c.description, n);
      exported = host.exportSession(session, output);
    }
    ASSERT_FALSE(exported.hung) << "export " << n << " hung twice:\n" << tail(exported.output);
    ASSERT_EQ(exported.exitCode, 0) << "export " << n << " failed:\n" << tail(exported.output);
    // ardourN-export exits 0 whatever happened: the file tells.
    ASSERT_TRUE(std::filesystem::exists(output)) << "export " << n << " wrote nothing:\n"
                                                 << tail(exported.output);
    const AudioData ardourAudio = readAudio(output);
    ASSERT_EQ(ardourAudio.channels.size(), 2u);
    ASSERT_EQ(ardourAudio.frames(), kInputFrames) << tail(exported.output);

    const Comparison result = compareFrom(ardourAudio, referenceAudio, kCompareFrom);
    std::printf("%s, %s: Ardour render %d of %d: %zu of %zu samples differ from 1 s on",
                format.name.c_str(), c.description, n, kRendersPerCase, result.differingSamples,
                2 * (kInputFrames - kCompareFrom));
    if (result.differingSamples > 0) {
      std::printf(" (from frame %zu, by up to %.3g)", result.firstDifferentFrame,
                  result.largestDifference);
    }
    std::printf("\n");
    EXPECT_EQ(result.differingSamples, 0u)
        << format.name << ", " << c.description << ": render " << n << " differs from frame "
        << result.firstDifferentFrame << " by up to " << result.largestDifference;
  }
}

std::vector<Combination> combinations() {
  std::vector<Combination> all;
  for (const FormatRow& format : kFormats) {
    for (const RenderCase& c : kCases) all.push_back({&format, &c});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Formats, ArdourRender, ::testing::ValuesIn(combinations()),
                         [](const ::testing::TestParamInfo<Combination>& combination) {
                           return std::string(combination.param.format->key) + "_" +
                                  combination.param.renderCase->key;
                         });

}  // namespace

int main(int argc, char** argv) {
  if (!ardour()) {
    const bool required = std::getenv("DROVANELLE_REQUIRE_ARDOUR") != nullptr;
    std::printf("Ardour is not installed (make deps installs Debian's ardour): %s\n",
                required ? "failed, DROVANELLE_REQUIRE_ARDOUR is set" : "skipped");
    return required ? 1 : 77;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
