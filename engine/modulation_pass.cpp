// The block loop's modulation: for each sample of a chunk, everything that
// decides the filter's settings (detector, trigger, envelope, LFO, host
// countdowns, smoothing), handed to a sink: recorded in ChunkFrames for a
// filter pass of its own, or filtered at once (see SorvoEngine::processFrames).
//
// Most samples pass without a discrete event: no countdown falls due, the
// detector's peak holds and its window runs on, no trigger fires, the
// envelope stays in its stage. Such samples run as quiet stretches, a loop
// that leaves out the tests whose outcome is known for the whole stretch and
// the steps that provably leave their state as it is; every other sample
// takes the full step of engine/modulation_step.h. Both compute each value
// with the same operations in the same order, so the output is the same bit
// for bit.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/chunk_frames.h"
#include "engine/filter_frame.h"
#include "engine/modulation_step.h"
#include "engine/unit_range.h"

namespace {

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Moves current toward target by at most step; returns whether current may
// have changed. It cannot when it already holds the target's exact bits: the
// rule then leaves it as it is (the difference is 0, or NaN for an infinite or
// NaN value, which subtracting the step keeps), since step is always positive
// and current, which only ever copies a target that lies within a step, is
// never a signalling NaN.
bool slewToward(float& current, float target, float step) {
  if (sameBits(current, target)) return false;
  const float d = target - current;
  if (-step < d && d < step)
    current = target;
  else if (d > 0.0f)
    current += step;
  else
    current -= step;
  return true;
}

MixSettings mixSettings(const FilterVoice& filter, const SmoothedSettings& m) {
  return {filter.damping,  filter.bandGain, filter.highGain, filter.lowGain,
          m.filterVolCur, m.clipCur,        m.dryWetCur};
}

}  // namespace

// The copy of the settings stays the same for a whole chunk: a chunk ends
// before the first sample that sees a change published. With constant
// targets, a smoothed setting that sits on its target at the chunk's start
// stays there (see slewToward), so the mix settings' slews are left out for
// the chunk when all of them have settled, and so is the resonance's when its
// target is the plain Filter Q.
struct SmoothingPlan {
  bool mixSettled;
  bool qSettled;

  static SmoothingPlan of(const ModulationState& s) {
    const SmoothedSettings& m = s.smoothed;
    const SampleSettings& set = s.settings;
    return {sameBits(m.clipCur, set.clip) && sameBits(m.dryWetCur, set.dryWet) &&
                sameBits(m.lpHpCur, set.lpHp) && sameBits(m.bpLevelCur, set.bpLevel) &&
                sameBits(m.filterVolCur, set.filterVol),
            qTargetIsFilterQ(set) && sameBits(m.qCur, set.filterQ)};
  }
};

namespace {

// The resonance's target over a quiet stretch, where the settings and holdGate
// hold still: one of the follow modes' rules on the position, or else a
// constant, which qTarget gives without reading the position.
struct QTargetRule {
  bool follows;
  bool inverse;
  float constant;

  static QTargetRule of(const SampleSettings& set, float holdGate) {
    const bool follows =
        (set.dynaQMode == kDynaQFollowFreq || set.dynaQMode == kDynaQFollowFreqInverse) &&
        !(set.sweepFlat != 0.0f);
    return {follows, set.dynaQMode == kDynaQFollowFreqInverse,
            follows ? 0.0f : qTarget(set, holdGate, 0.0f)};
  }
  float at(const SampleSettings& set, float filterPos) const {
    if (!follows) return constant;
    return inverse ? followFreqInverseQ(set, filterPos) : followFreqQ(set, filterPos);
  }
};

// The end of a sample's modulation, common to both kinds of sample, after the
// trace position's slew (which the caller runs on its own copy): the smoothed
// settings follow their targets, the filter coefficients that depend on them
// follow, and the sample's sine argument and what moved go to the sink.
// kMixSettled: the plan's mixSettled, known to hold for the whole call site;
// qTargetNow gives the resonance's target, asked only while it may move.
template <bool kMixSettled = false, typename Sink, typename QTargetNow>
[[gnu::always_inline]] inline void smoothSample(ModulationState& s, const SmoothingPlan& plan,
                                                float frequency, float slewStep, int32_t i,
                                                Sink& sink, QTargetNow qTargetNow) {
  SmoothedSettings& m = s.smoothed;
  const SampleSettings& set = s.settings;
  bool mixMoved = false;
  bool blendMoved = false;
  if (!(kMixSettled || plan.mixSettled)) {
    mixMoved = slewToward(m.clipCur, set.clip, slewStep);
    mixMoved |= slewToward(m.dryWetCur, set.dryWet, slewStep);
    blendMoved = slewToward(m.lpHpCur, set.lpHp, slewStep);
    blendMoved |= slewToward(m.bpLevelCur, set.bpLevel, slewStep);
    mixMoved |= slewToward(m.filterVolCur, set.filterVol, slewStep);
  }
  bool qMoved = false;
  if (!plan.qSettled) {
    qMoved = slewToward(m.qCur, qTargetNow(), slewStep);
  }

  if (blendMoved) s.filter.setBlend(m.lpHpCur, m.bpLevelCur);
  if (qMoved) s.filter.setDamping(m.qCur);
  sink.frame(s, i, frequency * set.piOverSampleRate, mixMoved, mixMoved || blendMoved || qMoved,
             qMoved);
}

// The sinks of the samples' results. RecordFrames keeps each sample's sine
// argument and mix settings in the chunk's frames, for a filter pass of its
// own (sweeping chunks, and the benchmarks' stages).
struct RecordFrames {
  ChunkFrames& f;

  RecordFrames(ModulationState& s, ChunkFrames& frames, float*, float*) : f(frames) {
    f.steady = mixSettings(s.filter, s.smoothed);
    f.steadyUntil = kChunkFrames;
  }
  [[gnu::always_inline]] void frame(ModulationState& s, int32_t i, float argument, bool,
                                    bool anyMoved, bool) {
    f.argument[i] = argument;
    if (anyMoved && f.steadyUntil == kChunkFrames) f.steadyUntil = i;
    if (i >= f.steadyUntil) f.varying[i] = mixSettings(s.filter, s.smoothed);
  }
  int32_t finish(ModulationState&) { return 0; }
};

// FilterFrames runs the filter and the output stage on each sample as soon as
// its modulation is done, on the state's own filter voice: in one loop the
// filter recursion of a sample, a chain of dependent steps, runs while the
// next sample's modulation does. The damping and the output stage's settings
// are taken again only when they move, the coefficient when they or the
// sine do.
struct FilterFrames {
  const ChunkFrames& f;
  float* left;
  float* right;
  StereoFilterState state;
  StereoSample largestWet = splat(0.0f);
  OutputMix output;
  int32_t sines = 0;

  FilterFrames(ModulationState& s, const ChunkFrames& frames, float* outLeft, float* outRight)
      : f(frames),
        left(outLeft),
        right(outRight),
        state(s.filter),
        output(mixSettings(s.filter, s.smoothed)) {}
  [[gnu::always_inline]] void frame(ModulationState& s, int32_t i, float argument, bool mixMoved,
                                    bool, bool qMoved) {
    FilterVoice& v = s.filter;
    if (mixMoved) output = OutputMix(mixSettings(v, s.smoothed));
    const bool newSine = v.takeSineArgument(argument);
    sines += newSine;
    if (newSine || qMoved) v.freqCoeff = v.stableSineCoefficient();
    const StereoSample x{f.left[i], f.right[i], 0.0f, 0.0f};
    filterFrame(state, v, largestWet, output, x, left[i], right[i]);
  }
  // Returns the number of new sines.
  int32_t finish(ModulationState& s) {
    state.storeInto(s.filter);
    noteClip(s.trace.clipFlag, largestWet);
    return sines;
  }
};

// A faulty upstream sample (NaN or infinite) would poison every recursive
// state; it is taken as silence, in copies of the chunk's inputs that the
// filter then reads. The sum of two finite samples is finite unless it
// overflows, and a non-finite sample makes it non-finite, so one test on the
// sum covers the usual case.
float faultyFrameMix(const float* inLeft, const float* inRight, int32_t i, int32_t count,
                     ChunkFrames& f) {
  if (f.left == inLeft) {
    std::memcpy(f.leftCopy, inLeft, static_cast<std::size_t>(count) * sizeof(float));
    std::memcpy(f.rightCopy, inRight, static_cast<std::size_t>(count) * sizeof(float));
    f.left = f.leftCopy;
    f.right = f.rightCopy;
  }
  float& left = f.leftCopy[i];
  float& right = f.rightCopy[i];
  if (!std::isfinite(left)) left = 0.0f;
  if (!std::isfinite(right)) right = 0.0f;
  return modulation_detail::boundedMono((left + right) * 0.5f);
}

// ---- Quiet stretches ----------------------------------------------------------

// Samples before a host countdown falls due: the countdown ticks at the first
// sample that finds it below 1, and counts down by 1 at every other. Below
// 2^31 each of those subtractions is exact, and so is subtracting their
// number at once. Beyond that (or NaN) the stretch is not taken.
int64_t samplesBeforeTick(double countdown) {
  if (countdown >= 1.0 && countdown < 2147483648.0) return static_cast<int64_t>(countdown);
  return 0;
}

enum class SweepMove { kToStart, kToEnd, kResting };

// What holds for a whole quiet stretch, taken at its first sample.
struct QuietPlan {
  int32_t length = 0;
  // The envelope's stage: its per-sample move toward a target, or the resting
  // position; holdGate as the stage sets it.
  SweepMove sweepMove = SweepMove::kResting;
  float sweepIncrement = 0.0f;
  float sweepTarget = 0.0f;
  float holdGate = 0.0f;
  // Steps whose state one more step would leave as it is.
  bool envModSettled = false;
  bool blendSettled = false;
  bool fadeSettled = false;
  // lfoCrossed is still clear, and whether a crossing is a trigger.
  bool watchCrossing = false;
  bool crossingTriggers = false;
};

// The stage the next samples are in (sweepCount counts up by one before
// each) and for how many of them it lasts; the order of the tests is
// advanceStage's.
int64_t planSweep(const SweepStage& stage, const SweepEnvelope& envelope,
                  const SampleSettings& settings, QuietPlan& plan) {
  const int64_t next = static_cast<int64_t>(stage.sweepCount) + 1;
  if (next <= stage.sweepHoldEnd) {
    plan.sweepMove = SweepMove::kToStart;
    plan.sweepIncrement = stage.attackIncrement;
    plan.sweepTarget = stage.sweepStart;
    plan.holdGate = 1.0f;
    return stage.sweepHoldEnd - next + 1;
  }
  plan.holdGate = 0.0f;
  if (next >= stage.sweepDecayEnd) {
    plan.sweepMove = SweepMove::kResting;
    plan.sweepTarget = envelope.restingPosition(settings);
    return kChunkFrames;
  }
  plan.sweepMove = SweepMove::kToEnd;
  plan.sweepIncrement = stage.decayIncrement;
  plan.sweepTarget = envelope.sweepEnd;
  return stage.sweepDecayEnd - next;
}

// Whether the stretch may start: nothing is pending that the next sample's
// full step would act on (a rise to report, a bar start, a trigger), and the
// arming step would change nothing.
bool nothingPending(const ModulationState& s, bool midiTriggerPending) {
  const SampleSettings& set = s.settings;
  const TransientDetector& d = s.detector;
  if (d.newPeak || s.clock.barTick || midiTriggerPending) return false;
  if (s.lfo.lfoCrossed && set.trigFromLfo) return false;
  if (s.clock.gridTick && set.trigFromHost) return false;
  if (d.detected && !d.armed && d.peak >= set.threshold && set.trigFromAudio) return false;
  return d.armingSettled(set);
}

QuietPlan planQuietStretch(const ModulationState& s, const SweepEnvelope& envelope,
                           bool midiTriggerPending, int32_t samples) {
  QuietPlan plan;
  const SampleSettings& set = s.settings;
  const TransientDetector& d = s.detector;
  const LfoOscillator& lfo = s.lfo;
  // The count far below its limit, so that it needs no test of its own.
  if (!nothingPending(s, midiTriggerPending) ||
      s.envelope.sweepCount >= std::numeric_limits<int32_t>::max() - kChunkFrames)
    return plan;

  int64_t length = samples;
  length = std::min(length, samplesBeforeTick(s.clock.barCountdown));
  length = std::min(length, samplesBeforeTick(s.clock.gridCountdown));
  // The sample that brings the trace counter to the interval ends the chunk.
  length = std::min(length, static_cast<int64_t>(set.traceInterval) - s.trace.traceCounter - 1);
  // Unsigned, as process compares them.
  const auto windowCount = static_cast<uint32_t>(d.windowCount);
  const auto windowLength = static_cast<uint32_t>(set.holdOffLength);
  length = std::min(length, windowCount < windowLength ? int64_t{windowLength - windowCount} : 0);
  length = std::min(length, planSweep(s.envelope, envelope, set, plan));
  if (length <= 0) return plan;
  plan.length = static_cast<int32_t>(length);

  // With a zero depth the level's own term is zero and +0 stays +0 (an
  // infinite or NaN product becomes 0 as well); otherwise it follows the
  // follower, which holds still only while its step leaves it as it is.
  const bool followerHolds = sameBits(d.follower - d.followerStep, d.follower);
  plan.envModSettled =
      (set.envModDepth == 0.0f && sameBits(d.envModLevel, 0.0f)) ||
      (followerHolds &&
       sameBits(TransientDetector::envModLevelAfter(d.envModLevel, d.follower, set), d.envModLevel));
  plan.blendSettled = sameBits(LfoOscillator::blendAfter(lfo.lfoBlend, set), lfo.lfoBlend);
  const float fade = LfoOscillator::fadeAfter(lfo.lfoFade, set);
  plan.fadeSettled = sameBits(fade, lfo.lfoFade) &&
                     sameBits(LfoOscillator::smoothedFade(lfo.lfoFadeSmooth, fade, set), lfo.lfoFadeSmooth);
  plan.watchCrossing = !lfo.lfoCrossed;
  plan.crossingTriggers = set.trigFromLfo;
  return plan;
}

// Whether the filter position of every sample of the stretch is the sweep's
// own position as it is, which holds when every other term of the position is
// a zero and the sweep stays within 0..1 without reaching zero: adding a zero
// of either sign then leaves the value as it is, and neither limit moves it.
// Taken only with every smoothed value and LFO stage settled, so that the
// fade, the blend and the EnvMod level hold still. The LFO's term is the fade
// times the depth, a zero here, times the output, which stays finite: the
// coupled oscillator keeps s^2 + c^2 - k*s*c as it is, a form that for a step
// k of at most 1 bounds the sine and cosine to a few times where they start.
// The sweep takes positions between where it starts and its target
// (sweep_detail::stepToward), or rests at the target.
[[gnu::always_inline]] inline bool positionIsSweep(const ModulationState& s, const QuietPlan& plan,
                                                   float sweepPos, float midiOffset) {
  const SampleSettings& set = s.settings;
  const LfoOscillator& lfo = s.lfo;
  constexpr float kBound = 4.0f;
  const bool lfoTermZero = lfo.lfoFadeSmooth * set.lfoDepth == 0.0f &&
                           std::fabs(set.lfoIncrement) <= 1.0f && std::fabs(lfo.lfoSin) <= kBound &&
                           std::fabs(lfo.lfoCos) <= kBound && std::fabs(lfo.lfoOutFrom) <= kBound &&
                           lfo.lfoBlend >= 0.0f && lfo.lfoBlend <= 1.0f;
  const auto withinUnit = [](float position) { return position > 0.0f && position <= 1.0f; };
  return lfoTermZero && s.detector.envModLevel == 0.0f && midiOffset == 0.0f &&
         withinUnit(plan.sweepTarget) &&
         (plan.sweepMove == SweepMove::kResting || withinUnit(sweepPos));
}

// The engine's shared state that the quiet samples read in place.
struct QuietShared {
  const EngineSettings& engineSettings;
  SweepEnvelope& envelope;
  float midiOffset;
  const FreqTable& freqTable;
};

// kSettled: every smoothed value and LFO stage settled (see quietStretch);
// kSweepAlone: the position is the sweep's own (see positionIsSweep), so that
// the LFO's output and term are needed only after the last sample.
template <bool kSettled, bool kSweepAlone, typename Sink>
[[gnu::always_inline]] inline int32_t quietSamples(ModulationState& s, const QuietPlan& plan,
                                                   const SmoothingPlan& smoothing,
                                                   const QuietShared& shared, const float* inLeft,
                                                   const float* inRight, int32_t from,
                                                   float slewStep, Sink& sink) {
  const SampleSettings& set = s.settings;
  const EngineSettings& engineSettings = shared.engineSettings;
  SweepEnvelope& envelope = shared.envelope;
  const FreqTable& freqTable = shared.freqTable;
  TransientDetector& d = s.detector;
  LfoOscillator& oscillator = s.lfo;
  const float midiOffset = shared.midiOffset;
  const float peak = d.peak;

  // The states that one sample hands the next, as locals: in the state's
  // fields every store into the frames could alias them, and each sample would
  // wait for the last one's store to come back from memory.
  float lfoSin = oscillator.lfoSin;
  float lfoCos = oscillator.lfoCos;
  float lfoPrevSin = oscillator.lfoPrevSin;
  float lfoBlend = oscillator.lfoBlend;
  float lfoOut = oscillator.lfoOut;
  float lfoFade = oscillator.lfoFade;
  float lfoFadeSmooth = oscillator.lfoFadeSmooth;
  float lfoMod = oscillator.lfoMod;
  float follower = d.follower;
  float windowMax = d.windowMax;
  float envModLevel = d.envModLevel;
  float sweepPos = envelope.sweepPos;
  float filterPos = s.envelope.filterPos;
  float tracePos = s.smoothed.tracePos;
  const float lfoIncrement = set.lfoIncrement;
  const float followerStep = d.followerStep;
  if (plan.length > 0) s.envelope.holdGate = plan.holdGate;
  const QTargetRule qRule =
      smoothing.qSettled ? QTargetRule{false, false, 0.0f} : QTargetRule::of(set, plan.holdGate);

  int32_t done = 0;
  for (; done < plan.length; ++done) {
    const int32_t i = from + done;
    if (i > 0 && engineSettings.changeCount() != s.settingsChanges) [[unlikely]]
      break;
    const float sum = inLeft[i] + inRight[i];
    if (!(std::fabs(sum) <= FLT_MAX)) [[unlikely]]
      break;
    const float in = sum * 0.5f;
    const float x = std::fabs(in);
    if (x >= peak) [[unlikely]]
      break;
    if (plan.watchCrossing && LfoOscillator::crossesZero(lfoSin, lfoPrevSin)) [[unlikely]] {
      if (plan.crossingTriggers) break;
      oscillator.lfoCrossed = true;
    }
    lfoPrevSin = lfoSin;

    // The detector within its window, below the peak.
    follower -= followerStep;
    if (x > windowMax) windowMax = x;
    if (!(kSettled || plan.envModSettled))
      envModLevel = TransientDetector::envModLevelAfter(envModLevel, follower, set);

    if (plan.sweepMove != SweepMove::kResting)
      sweepPos = sweep_detail::stepToward(sweepPos, plan.sweepIncrement, plan.sweepTarget);
    else
      sweepPos = plan.sweepTarget;

    LfoOscillator::advance(lfoSin, lfoCos, lfoIncrement);
    float position = sweepPos;
    if constexpr (kSweepAlone) {
      filterPos = sweepPos;
    } else {
      if (!(kSettled || plan.blendSettled)) lfoBlend = LfoOscillator::blendAfter(lfoBlend, set);
      lfoOut = LfoOscillator::outputOf(lfoSin, oscillator.lfoOutFrom, lfoBlend);
      if (!(kSettled || plan.fadeSettled)) {
        lfoFade = LfoOscillator::fadeAfter(lfoFade, set);
        lfoFadeSmooth = LfoOscillator::smoothedFade(lfoFadeSmooth, lfoFade, set);
      }
      lfoMod = LfoOscillator::modulationOf(lfoFadeSmooth, lfoOut, set);

      filterPos = limitUnitNaNToZero(lfoMod + sweepPos + envModLevel);
      position = limitUnitPassingNaN(filterPos + midiOffset);
    }
    slewToward(tracePos, position, slewStep);
    smoothSample<kSettled>(s, smoothing, frequencyAt(freqTable, position), slewStep, i, sink,
                           [&] { return qRule.at(set, filterPos); });
  }

  if (kSweepAlone && done > 0) {
    lfoOut = LfoOscillator::outputOf(lfoSin, oscillator.lfoOutFrom, lfoBlend);
    lfoMod = LfoOscillator::modulationOf(lfoFadeSmooth, lfoOut, set);
  }
  oscillator.lfoSin = lfoSin;
  oscillator.lfoCos = lfoCos;
  oscillator.lfoPrevSin = lfoPrevSin;
  oscillator.lfoBlend = lfoBlend;
  oscillator.lfoOut = lfoOut;
  oscillator.lfoFade = lfoFade;
  oscillator.lfoFadeSmooth = lfoFadeSmooth;
  oscillator.lfoMod = lfoMod;
  d.follower = follower;
  d.windowMax = windowMax;
  d.envModLevel = envModLevel;
  envelope.sweepPos = sweepPos;
  s.envelope.filterPos = filterPos;
  s.smoothed.tracePos = tracePos;
  // The counters as the full steps would have left them.
  d.windowCount += done;
  s.envelope.sweepCount += done;
  s.clock.barCountdown -= done;
  s.clock.gridCountdown -= done;
  s.trace.traceCounter += done;
  return done;
}

}  // namespace

// The samples from `from` on that the plan finds quiet, up to the first that
// is not: a new peak, a non-finite input, a zero crossing that fires, or a
// settings change published (the caller ends the chunk there). Returns their
// number. Each step is the full step with the outcome of its tests known: the
// detector's peak and window, the trigger, the stage, the countdowns. Inline,
// so that the modulation state stays the pass's own local, which the stores
// into the frames cannot alias.
template <typename Sink>
[[gnu::always_inline]] inline int32_t SorvoEngine::quietStretch(ModulationState& s,
                                                                const SmoothingPlan& chunkSmoothing,
                                                                const float* inLeft,
                                                                const float* inRight, int32_t from,
                                                                int32_t until, float slewStep,
                                                                Sink& sink) {
  const QuietPlan plan = planQuietStretch(s, envelope, midi.midiTriggerPending, until - from);
  if (plan.length == 0) return 0;
  // At the chunk's first sample the chunk's own plan holds; later samples may
  // have brought more of the smoothed settings onto their targets.
  const SmoothingPlan smoothing = from == 0 ? chunkSmoothing : SmoothingPlan::of(s);
  // Read once: a change to the shared offset comes with a publication, which
  // ends the stretch.
  const QuietShared shared{engineSettings, envelope, midi.midiFreqOffset, freqTable};
  // Most stretches have every smoothed value and LFO stage settled: a loop of
  // their own, compiled without the steps and tests they leave out.
  if (smoothing.mixSettled && plan.envModSettled && plan.blendSettled && plan.fadeSettled) {
    if (positionIsSweep(s, plan, envelope.sweepPos, shared.midiOffset))
      return quietSamples<true, true>(s, plan, smoothing, shared, inLeft, inRight, from, slewStep,
                                      sink);
    return quietSamples<true, false>(s, plan, smoothing, shared, inLeft, inRight, from, slewStep,
                                     sink);
  }
  return quietSamples<false, false>(s, plan, smoothing, shared, inLeft, inRight, from, slewStep,
                                    sink);
}

// Samples that are not quiet take the full step. A chunk ends with a sample
// that is due a trace point (see processFrames), and before a sample that
// finds a settings change published.
template <typename Sink>
SorvoEngine::ChunkEnd SorvoEngine::chunkPass(const float* inLeft, const float* inRight,
                                             int32_t count, float slewStep, ChunkFrames& f,
                                             float* outLeft, float* outRight) {
  ModulationState s = loadModulationState();
  const SmoothingPlan smoothing = SmoothingPlan::of(s);
  const SampleSettings& set = s.settings;
  ChunkEnd end{count, false, 0};
  f.left = inLeft;
  f.right = inRight;
  Sink sink(s, f, outLeft, outRight);
  for (int32_t i = 0; i < count; ++i) {
    i += quietStretch(s, smoothing, inLeft, inRight, i, count, slewStep, sink);
    if (i == count) break;
    if (i > 0 && engineSettings.changeCount() != s.settingsChanges) [[unlikely]] {
      end = {i, false, 0};
      break;
    }

    if (s.clock.step(set.trigSyncBeats)) clock.tempoSyncValid = false;

    const float sum = inLeft[i] + inRight[i];
    const float in = std::fabs(sum) <= FLT_MAX ? sum * 0.5f : faultyFrameMix(inLeft, inRight, i, count, f);
    modulate(s, in);

    // Never NaN: filterPos is limited with NaN as 0, the MIDI offsets are finite.
    const float position = limitUnitPassingNaN(s.envelope.filterPos + midi.midiFreqOffset);
    slewToward(s.smoothed.tracePos, position, slewStep);
    smoothSample(s, smoothing, frequencyAt(freqTable, position), slewStep, i, sink,
                 [&s] { return qTarget(s.settings, s.envelope.holdGate, s.envelope.filterPos); });

    s.trace.traceCounter += 1;
    if (s.trace.traceCounter >= set.traceInterval) [[unlikely]] {
      s.trace.traceCounter = 0;
      end = {i + 1, true, 0};
      break;
    }
  }
  end.sines = sink.finish(s);
  storeModulationState(s);
  return end;
}

SorvoEngine::ChunkEnd SorvoEngine::modulationPass(const float* inLeft, const float* inRight,
                                                  int32_t count, float slewStep, ChunkFrames& f) {
  return chunkPass<RecordFrames>(inLeft, inRight, count, slewStep, f, nullptr, nullptr);
}

SorvoEngine::ChunkEnd SorvoEngine::processChunk(const float* inLeft, const float* inRight,
                                                int32_t count, float slewStep, ChunkFrames& f,
                                                float* outLeft, float* outRight) {
  return chunkPass<FilterFrames>(inLeft, inRight, count, slewStep, f, outLeft, outRight);
}
