/*
 * Synthesises a fixed drum and bass loop into two float buffers on construction, then hands it out
 * block by block through read. The constructor walks the bars on a grid of sixteenth steps, and
 * each sound is a lambda that Mixer evaluates frame by frame and adds to both channels. The drums
 * draw from one noise generator with a fixed seed, so the order of the add calls is part of the
 * result: an extra drum hit changes the noise of the hits added after it. A last pass scales the
 * finished loop to a fixed peak.
 */
#include "tools/demo_loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// One sixteenth is 44100 * 60 / 120 / 4 = 5512.5 frames, not a whole number, so positions are
// rounded only in stepFrame.
constexpr double kFramesPerStep = DemoLoop::kSampleRate * 60.0 / DemoLoop::kTempo / 4.0;
constexpr int kStepsPerBar = 16;

// Noise that is the same on every machine and every run.
class NoiseSource {
 public:
  // A 32-bit xorshift: the state must never be zero, because zero maps to itself. Dividing by 2^31
  // and subtracting 1 gives values strictly between -1 and 1.
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state = 0x2545F491u;
};

class Mixer {
 public:
  Mixer(std::vector<float>& l, std::vector<float>& r) : left(l), right(r) {}

  // Adds one sound starting at frame start; sample(t) gives the mono value
  // at t seconds after its start, panned by the two gains.
  template <typename Sound>
  void add(int64_t start, double seconds, double leftGain, double rightGain, Sound sample) {
    const auto length = static_cast<int64_t>(seconds * DemoLoop::kSampleRate);
    // A sound that runs past the end is cut, not wrapped to the start. The long hat on step 14 of
    // the last bar lasts 0.6 s but has only 0.25 s left.
    const int64_t end = std::min<int64_t>(start + length, DemoLoop::kFrames);
    for (int64_t i = start; i < end; ++i) {
      // Called once per frame in rising order, which the sounds rely on because they carry phase
      // and filter state from one call to the next.
      const double value = sample(static_cast<double>(i - start) / DemoLoop::kSampleRate);
      left[static_cast<std::size_t>(i)] += static_cast<float>(value * leftGain);
      right[static_cast<std::size_t>(i)] += static_cast<float>(value * rightGain);
    }
  }

 private:
  std::vector<float>& left;
  std::vector<float>& right;
};

int64_t stepFrame(int bar, int step) {
  // Counts from the start of the loop so that rounding errors do not add up: bar 0 step 1 is
  // 5512.5, rounded to 5513, and step 2 is exactly 11025.
  return std::llround((bar * kStepsPerBar + step) * kFramesPerStep);
}

void addKick(Mixer& mixer, int64_t start, NoiseSource& noise) {
  double phase = 0.0;
  mixer.add(start, 0.45, 1.0, 1.0, [&](double t) {
    const double frequency = 45.0 + 110.0 * std::exp(-t / 0.03);
    // The pitch falls from 155 Hz toward 45 Hz, so the phase is summed frame by frame; multiplying
    // the current frequency by t would bend the sweep.
    phase += kTwoPi * frequency / DemoLoop::kSampleRate;
    const double click = t < 0.002 ? 0.4 * noise.next() : 0.0;
    return std::sin(phase) * std::exp(-t / 0.22) + click;
  });
}

void addSnare(Mixer& mixer, int64_t start, NoiseSource& noise) {
  double previous = 0.0;
  mixer.add(start, 0.3, 1.0, 0.95, [&](double t) {
    const double white = noise.next();
    const double bright = white - 0.6 * previous;  // tilts the noise toward the highs
    previous = white;
    const double body = std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.045);
    return 0.55 * bright * std::exp(-t / 0.09) + 0.5 * body;
  });
}

void addHat(Mixer& mixer, int64_t start, NoiseSource& noise, double decay, double gain,
            double leftGain, double rightGain) {
  double previous = 0.0;
  // Five decay times bring the level down to e^-5, under 1 percent, before the sound is cut.
  mixer.add(start, decay * 5.0, leftGain, rightGain, [&](double t) {
    const double white = noise.next();
    const double hiss = white - previous;  // first difference: only the highs remain
    previous = white;
    return gain * hiss * std::exp(-t / decay);
  });
}

void addBassNote(Mixer& mixer, int64_t start, int note) {
  // MIDI note numbers: 69 is 440 Hz, so 33 is three octaves lower, 55 Hz.
  const double frequency = 440.0 * std::pow(2.0, (note - 69) / 12.0);
  double phase = 0.0;
  double smoothed = 0.0;
  // A one-pole low-pass at about 700 Hz rounds the sawtooth into a bass.
  const double smoothing = 1.0 - std::exp(-kTwoPi * 700.0 / DemoLoop::kSampleRate);
  mixer.add(start, 0.24, 1.0, 1.0, [&](double t) {
    phase += frequency / DemoLoop::kSampleRate;
    // Keeps the phase in [0, 1), which the sawtooth needs for its range of -1 to 1.
    phase -= std::floor(phase);
    const double saw = 2.0 * phase - 1.0;
    smoothed += (saw - smoothed) * smoothing;
    const double sub = std::sin(kTwoPi * phase);
    // The 3 ms rise avoids a click at the start of the note.
    const double envelope = std::min(1.0, t / 0.003) * std::exp(-t / 0.12);
    return (0.7 * smoothed + 0.5 * sub) * envelope;
  });
}

}  // namespace

DemoLoop::DemoLoop()
    : leftChannel(static_cast<std::size_t>(kFrames), 0.0f),
      rightChannel(static_cast<std::size_t>(kFrames), 0.0f) {
  Mixer mixer(leftChannel, rightChannel);
  NoiseSource noise;
  // A minor: two bars of A, then F and G, twice.
  constexpr std::array<int, kBars> roots = {33, 33, 29, 31, 33, 33, 29, 31};
  // Offsets from the root on the eighth notes of a bar; -1 is a rest.
  constexpr std::array<int, 8> bassPattern = {0, -1, 0, 12, 0, 7, -1, 12};
  for (int bar = 0; bar < kBars; ++bar) {
    // The fourth bar of each half, bars 3 and 7 counted from 0, gets the extra hits and the long
    // hat.
    const bool turnaround = bar % 4 == 3;
    for (int step : {0, 8}) addKick(mixer, stepFrame(bar, step), noise);
    if (turnaround) addKick(mixer, stepFrame(bar, 14), noise);
    if (bar % 2 == 1) addKick(mixer, stepFrame(bar, 10), noise);
    for (int step : {4, 12}) addSnare(mixer, stepFrame(bar, step), noise);
    if (turnaround) addSnare(mixer, stepFrame(bar, 15), noise);
    for (int step = 0; step < kStepsPerBar; step += 2) {
      const bool offBeat = step % 4 == 2;
      if (turnaround && step == 14) {
        addHat(mixer, stepFrame(bar, step), noise, 0.12, 0.3, 1.0, 0.7);
      } else {
        addHat(mixer, stepFrame(bar, step), noise, 0.02, offBeat ? 0.35 : 0.2, 0.7, 1.0);
      }
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int offset = bassPattern[static_cast<std::size_t>(eighth)];
      if (offset >= 0) addBassNote(mixer, stepFrame(bar, 2 * eighth), roots[bar] + offset);
    }
  }
  // Peak at half of full scale leaves room for the filter's resonance.
  float peak = 0.0f;
  for (std::size_t i = 0; i < leftChannel.size(); ++i) {
    peak = std::max({peak, std::fabs(leftChannel[i]), std::fabs(rightChannel[i])});
  }
  // Brings the loudest sample of either channel to 0.3. One gain for both keeps the stereo
  // balance, and a silent buffer is not divided by zero.
  const float gain = peak > 0.0f ? 0.3f / peak : 1.0f;
  for (std::size_t i = 0; i < leftChannel.size(); ++i) {
    leftChannel[i] *= gain;
    rightChannel[i] *= gain;
  }
}

int64_t DemoLoop::read(float* const* channels, int64_t frames) {
  // The last block may be shorter than asked for, and after it the count is 0: the loop plays
  // once.
  const int64_t count = std::min(frames, kFrames - position);
  std::copy_n(leftChannel.begin() + position, count, channels[0]);
  std::copy_n(rightChannel.begin() + position, count, channels[1]);
  position += count;
  return count;
}
