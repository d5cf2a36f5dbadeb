#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/chunk_frames.h"
#include "engine/filter_frame.h"
#include "engine/sorvo_engine.h"
#include "engine/sample_counts.h"
#include "engine/unit_range.h"

namespace {

constexpr float kTinyFollower = 1e-8f;
constexpr int32_t kSweepCountLimit = 4999999;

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

// The position sum's other terms (LFO, EnvMod level) stay within -4.8..4.8,
// so beyond this range the limited filter position cannot tell the
// difference. Far beyond it (an End Freq of 1e30 that a finished sweep rests
// at), the glides after the next triggers would bring the sweep back only by
// a factor of the attack length per trigger, the filter pinned at an end.
constexpr float kLowestSweepPos = -8.0f;
constexpr float kHighestSweepPos = 9.0f;

void limitSweepPosition(SweepEnvelope& envelope) {
  const float position = envelope.sweepPos;
  if (!(position >= kLowestSweepPos))
    envelope.sweepPos = kLowestSweepPos;
  else if (position > kHighestSweepPos)
    envelope.sweepPos = kHighestSweepPos;
}

constexpr int32_t kLongestTraceInterval = 1 << 30;

}  // namespace

SorvoEngine::SorvoEngine(EngineHost& engineHost) : host(engineHost) {
  buildFreqTable(freqTable);
  // From here on the blend gains and the damping follow their smoothed inputs
  // whenever those move (engine/modulation_pass.cpp), and nothing else writes
  // either; freqCoeff follows the sine and the damping, so that each chunk
  // finds it as stableSineCoefficient() gives it.
  filter.setBlend(smoothed.lpHpCur, smoothed.bpLevelCur);
  filter.setDamping(smoothed.qCur);
  filter.freqCoeff = filter.stableSineCoefficient();
}

void SorvoEngine::setSampleRate(float hostRate) {
  EngineSettings& s = engineSettings;
  const float rate =
      (std::isfinite(hostRate) && hostRate > 0.0f) ? hostRate : s.currentSampleRate.load();
  s.currentSampleRate = rate;
  // Below the int limit, so that the trace counter (set to the interval at a
  // trigger, then counted up) cannot overflow at an absurd rate.
  s.traceInterval = std::min(sampleCountOf(static_cast<double>(rate) * 0.01), kLongestTraceInterval);
  const int32_t holdOff = sampleCountOf(static_cast<double>(rate) / 80.0);
  s.holdOffLength = holdOff;
  // Below 80 Hz the window would be empty; it then falls in one sample.
  s.detectorDecayRate = 1.0f / static_cast<float>(holdOff > 0 ? holdOff : 1);
  // Positive for every accepted rate, which the slew's shortcut relies on.
  s.slewStep = 88.2f / rate;
  s.lfoRateScale = 88.2f / rate;
  s.piOverSampleRate = 3.1415927f / rate;
  s.publishChanges();
  checkTempo();
}

void SorvoEngine::handleMidi(uint8_t status, uint8_t data1, uint8_t data2) {
  midi.handleMessage(status, data1, data2);
}

void SorvoEngine::checkTempo() { clock.tempoSyncValid = false; }

ModulationState SorvoEngine::loadModulationState() {
  // The count before the copy: a change published meanwhile ends the chunk
  // before its next sample, and the next chunk takes a new copy. Most chunks
  // find no change since the last copy and take that one again, which saves
  // them some forty atomic loads.
  const uint32_t changes = engineSettings.changeCount();
  if (changes != sampleSettingsChanges || !sampleSettingsCurrent) {
    sampleSettings = SampleSettings::from(engineSettings);
    sampleSettingsChanges = changes;
    sampleSettingsCurrent = true;
  }
  return ModulationState{detector, lfo,      envelope, clock,   filter,
                         smoothed, trace,    changes,  sampleSettings};
}

void SorvoEngine::storeModulationState(const ModulationState& s) {
  detector = s.detector;
  static_cast<LfoOscillator&>(lfo) = s.lfo;
  static_cast<SweepStage&>(envelope) = s.envelope;
  static_cast<HostCountdowns&>(clock) = s.clock;
  filter = s.filter;
  smoothed = s.smoothed;
  trace = s.trace;
}

namespace {

void setMix(FilterVoice& v, const MixSettings& mix) {
  v.damping = mix.damping;
  v.bandGain = mix.bandGain;
  v.highGain = mix.highGain;
  v.lowGain = mix.lowGain;
}

// The filter pass of a chunk that the modulation pass recorded in its frames;
// returns the number of sines it took. Out of line (a call per chunk), so that
// a profile shows the pass by name. While the mix settings hold still, so do
// the damping and the output stage's settings, and the coefficient changes
// only with the sine.
[[gnu::noinline]] int32_t filterPass(FilterVoice& filter, float& clipFlag, const ChunkFrames& f,
                                     int32_t count, float* left, float* right) {
  FilterVoice v = filter;
  StereoFilterState state(filter);
  StereoSample largestWet = splat(0.0f);
  int32_t sines = 0;
  const int32_t steadyEnd = std::min(f.steadyUntil, count);
  // Local copies, which the output stores cannot alias.
  const float* inLeft = f.left;
  const float* inRight = f.right;
  const MixSettings steady = f.steady;
  // The steady settings are the ones the last chunk ended with, and the
  // coefficient is still the one for them.
  setMix(v, steady);
  const OutputMix steadyOutput(steady);
  for (int32_t i = 0; i < steadyEnd; ++i) {
    if (v.takeSineArgument(f.argument[i])) {
      v.freqCoeff = v.stableSineCoefficient();
      ++sines;
    }
    const StereoSample x{inLeft[i], inRight[i], 0.0f, 0.0f};
    filterFrame(state, v, largestWet, steadyOutput, x, left[i], right[i]);
  }
  for (int32_t i = steadyEnd; i < count; ++i) {
    const MixSettings& mix = f.varying[i];
    setMix(v, mix);
    if (v.takeSineArgument(f.argument[i])) ++sines;
    v.freqCoeff = v.stableSineCoefficient();
    const StereoSample x{inLeft[i], inRight[i], 0.0f, 0.0f};
    filterFrame(state, v, largestWet, OutputMix(mix), x, left[i], right[i]);
  }
  state.storeInto(v);
  filter = v;
  noteClip(clipFlag, largestWet);
  return sines;
}

}  // namespace

float SorvoEngine::startBlock() {
  if (!clock.tempoSyncValid) {
    clock.fetch(engineSettings, host);
    // The fetch sets the LFO rate of a tempo-synced LFO without a publication.
    sampleSettingsCurrent = false;
  }
  return engineSettings.slewStep;
}

// A block is processed in chunks of at most kChunkFrames samples. Each chunk
// works on local copies of the state it owns, which the compiler can hold in
// registers: in the engine's fields every store to an output buffer or call
// into the editor could alias them. A chunk runs in one of two ways, with the
// same result bit for bit: each sample's steps in the same order with the same
// arithmetic, only interleaved differently with the other samples of the
// chunk, which none of them reads.
// - In one loop (processChunk): each sample's modulation (detector, envelope,
//   LFO, smoothing; everything that decides the filter's settings), then its
//   filter step. The filter recursion is a chain of dependent steps, and the
//   next sample's modulation runs in the time it waits.
// - In two passes over the chunk, modulation then the filter with the sines of
//   its frequencies, for chunks after one in which most samples took a new
//   sine (a sweep on its way): inside the one loop the sine's library call
//   would make the compiler spill the modulation state at each of them. The
//   filter pass keeps the sine, which runs while the recursion waits.
// A chunk ends with a sample that is due a trace point, so that the point
// (which reads the clip indicator that the filter sets, and may end the sweep
// for the next sample) goes out after that sample and before any message of
// the next; and before a sample that finds a settings change published
// (engine/modulation_pass.cpp).
void SorvoEngine::processFrames(float** inputs, float** outputs, int32_t from, int32_t until,
                                float slewStep) {
  ChunkFrames frames;
  for (int32_t done = from; done < until;) {
    const int32_t wanted = std::min(kChunkFrames, until - done);
    // Each input is read before the filter writes the same sample's output, so
    // the buffers may be the same.
    float* const outLeft = outputs[0] + done;
    float* const outRight = outputs[1] + done;
    ChunkEnd end{};
    if (sweepingChunks) {
      end = modulationPass(inputs[0] + done, inputs[1] + done, wanted, slewStep, frames);
      end.sines = filterPass(filter, trace.clipFlag, frames, end.count, outLeft, outRight);
    } else {
      end = processChunk(inputs[0] + done, inputs[1] + done, wanted, slewStep, frames, outLeft,
                         outRight);
    }
    sweepingChunks = end.sines * 2 > end.count;
    done += end.count;
    if (end.tracePointDue) processPixel();
  }
}

void SorvoEngine::endBlock() {
  filter.clearTinyStates();
  clearRunawayLfo(lfo);
  limitSweepPosition(envelope);
  if (envelope.sweepCount > kSweepCountLimit) envelope.sweepCount = kSweepFinished;
  if (std::fabs(detector.follower) < kTinyFollower) detector.follower = 0.0f;
}

void SorvoEngine::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  const float slewStep = startBlock();
  processFrames(inputs, outputs, 0, sampleFrames, slewStep);
  endBlock();
}

// The block in stretches between the events' frames. The modulation pass
// reads the MIDI state and the settings in place, so an event between two
// stretches is in force from the first sample of the second; the stretches
// leave the chunks' results as they are (see processFrames).
void SorvoEngine::processReplacing(float** inputs, float** outputs, int32_t sampleFrames,
                                   BlockEvents& events) {
  const float slewStep = startBlock();
  int32_t done = 0;
  int32_t frame = 0;
  while (events.pending(frame)) {
    const int32_t until = std::min(frame, sampleFrames);
    if (until > done) {
      processFrames(inputs, outputs, done, until, slewStep);
      done = until;
    }
    events.applyNext();
  }
  processFrames(inputs, outputs, done, sampleFrames, slewStep);
  endBlock();
}

namespace {

class MidiEvents final : public BlockEvents {
 public:
  MidiEvents(SorvoEngine& receiver, std::span<const TimedMidiMessage> list)
      : engine(receiver), messages(list) {}

  bool pending(int32_t& frame) const override {
    if (next == messages.size()) return false;
    frame = messages[next].frame;
    return true;
  }
  void applyNext() override {
    const TimedMidiMessage& m = messages[next++];
    engine.handleMidi(m.status, m.data1, m.data2);
  }

 private:
  SorvoEngine& engine;
  std::span<const TimedMidiMessage> messages;
  std::size_t next = 0;
};

}  // namespace

void SorvoEngine::processReplacing(float** inputs, float** outputs, int32_t sampleFrames,
                                   std::span<const TimedMidiMessage> midiMessages) {
  MidiEvents events(*this, midiMessages);
  processReplacing(inputs, outputs, sampleFrames, events);
}
