#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/sorvo_engine.h"

namespace {

constexpr float kTinyFollower = 1e-8f;
constexpr int32_t kSweepCountLimit = 4999999;
constexpr int32_t kSweepFinished = 500000;
// 0.2 - 0.6666667 in single precision: the soft clip's correction term at 1.
constexpr float kClipCeilingDrop = 0.46666669845581055f;

void slewToward(float& current, float target, float step) {
  const float d = target - current;
  if (-step < d && d < step)
    current = target;
  else if (d > 0.0f)
    current += step;
  else
    current -= step;
}

float limitUnit(float value) {
  if (value > 1.0f) return 1.0f;
  if (value < 0.0f) return 0.0f;
  return value;
}

// A subnormal sample slows every later stage of the host down; it comes from a
// subnormal input on the dry path, or a filter tail that decays through the
// subnormal range before the block end clears the states.
float flushSubnormal(float sample) { return std::fabs(sample) < FLT_MIN ? 0.0f : sample; }

// The coupled oscillator stays within about 1.6 of unit amplitude for every
// step the LFO rates produce; far beyond that it is running away (a step of 2
// radians or more, from an LFO frequency far out of range) and ends in NaN.
constexpr float kRunawayLfoAmplitude = 4.0f;

void clearIfNotFinite(float& state) {
  if (!std::isfinite(state)) state = 0.0f;
}

// Out-of-range settings can drive the LFO's recursive states to infinity and
// NaN, where they would stay when the settings come back: the LFO would never
// move the filter again. A runaway oscillator starts over at phase 0.
void clearRunawayLfo(Lfo& lfo) {
  if (!(std::fabs(lfo.lfoSin) <= kRunawayLfoAmplitude && std::fabs(lfo.lfoCos) <= kRunawayLfoAmplitude)) {
    lfo.lfoSin = 0.0f;
    lfo.lfoCos = lfo.lfoRestartSign;
    lfo.lfoPrevSin = 0.0f;
  }
  clearIfNotFinite(lfo.lfoOut);
  clearIfNotFinite(lfo.lfoOutFrom);
  clearIfNotFinite(lfo.lfoFadeSmooth);
  clearIfNotFinite(lfo.lfoMod);
}

// Truncation toward zero that saturates instead of overflowing.
int32_t truncToInt32(double value) {
  if (!(value > -2147483648.0)) return std::numeric_limits<int32_t>::min();
  if (!(value < 2147483648.0)) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace

SorvoEngine::SorvoEngine(EngineHost& engineHost) : host(engineHost) {}

void SorvoEngine::setSampleRate(float hostRate) {
  const float rate =
      (std::isfinite(hostRate) && hostRate > 0.0f) ? hostRate : settings.currentSampleRate.load();
  settings.currentSampleRate = rate;
  settings.traceInterval = truncToInt32(static_cast<double>(rate) * 0.01);
  const int32_t holdOff = truncToInt32(static_cast<double>(rate) / 80.0);
  settings.holdOffLength = holdOff;
  // Below 80 Hz the window would be empty; it then falls in one sample.
  settings.detectorDecayRate = 1.0f / static_cast<float>(holdOff > 0 ? holdOff : 1);
  settings.slewStep = 88.2f / rate;
  settings.lfoRateScale = 88.2f / rate;
  settings.piOverSampleRate = 3.1415927f / rate;
  clock.tempoSyncValid = false;
}

void SorvoEngine::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  if (!clock.tempoSyncValid) clock.fetch(settings, host);

  const float slewStep = settings.slewStep;
  SmoothedSettings& s = smoothed;
  for (int32_t i = 0; i < sampleFrames; ++i) {
    clock.countdownStep(settings);

    // A non-finite sample from upstream would poison every recursive state; it
    // is taken as silence.
    float left = inputs[0][i];
    float right = inputs[1][i];
    if (!std::isfinite(left)) left = 0.0f;
    if (!std::isfinite(right)) right = 0.0f;

    processSample((left + right) * 0.5f, 0);

    const float q = qTarget(settings, envelope.holdGate, envelope.filterPos);
    const float position = limitUnit(envelope.filterPos + midi.midiFreqOffset);
    const float frequency = frequencyAt(freqTable, position);

    slewToward(s.tracePos, position, slewStep);
    slewToward(s.clipCur, settings.clip, slewStep);
    slewToward(s.dryWetCur, settings.dryWet, slewStep);
    slewToward(s.qCur, q, slewStep);
    slewToward(s.lpHpCur, settings.lpHp, slewStep);
    slewToward(s.bpLevelCur, settings.bpLevel, slewStep);
    slewToward(s.filterVolCur, settings.filterVol, slewStep);

    filter.updateCoefficients(frequency, settings.piOverSampleRate, s.qCur, s.lpHpCur,
                              s.bpLevelCur);

    outputs[0][i] = flushSubnormal(processChannel(0, left));
    outputs[1][i] = flushSubnormal(processChannel(1, right));

    trace.traceCounter += 1;
    if (trace.traceCounter >= settings.traceInterval) {
      trace.traceCounter = 0;
      processPixel(0);
    }
  }

  filter.clearTinyStates();
  clearRunawayLfo(lfo);
  if (envelope.sweepCount > kSweepCountLimit) envelope.sweepCount = kSweepFinished;
  if (std::fabs(detector.follower) < kTinyFollower) detector.follower = 0.0f;
}

float SorvoEngine::processChannel(int channel, float input) {
  float wet = filter.step(channel, input, smoothed.filterVolCur);

  if (trace.clipFlag == 0.0f && std::fabs(wet) > 1.0f) trace.clipFlag = 1.0f;

  const float clipCur = smoothed.clipCur;
  if (clipCur != 0.0f) {
    if (wet > 1.0f) {
      wet = 1.0f - kClipCeilingDrop * clipCur;
    } else if (wet < -1.0f) {
      wet = -1.0f + kClipCeilingDrop * clipCur;
    } else {
      const float wet2 = wet * wet;
      wet = wet + clipCur * (((wet2 * 0.2f - 0.6666667f) * wet2 + 1.0f) * wet - wet);
    }
  }

  return input + (wet - input) * smoothed.dryWetCur;
}
