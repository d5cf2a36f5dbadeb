// The signal engine: all state of the swept filter and its block processing.
// A plug-in format's wrapper drives it through the operations below and the
// parameter functions of params/, which write it through controls(); the
// engine reaches back through EngineHost for the host's time and to send the
// editor its messages. The state itself is private: the audio thread owns it,
// and what other threads may change is the surface of engine/engine_controls.h.
#pragma once

#include <cstdint>
#include <span>

#include "engine/engine_controls.h"
#include "engine/engine_host.h"
#include "engine/engine_settings.h"
#include "engine/filter_voice.h"
#include "engine/host_clock.h"
#include "engine/lfo.h"
#include "engine/midi_input.h"
#include "engine/sample_settings.h"
#include "engine/sweep_envelope.h"
#include "engine/trace_feed.h"
#include "engine/transient_detector.h"

// Settings that follow their targets by at most slewStep per sample.
struct SmoothedSettings {
  float tracePos = 0.5f;
  float clipCur = 0.0f;
  float dryWetCur = 1.0f;
  float qCur = 1.0f;
  float lpHpCur = 1.0f;
  float bpLevelCur = 0.0f;
  float filterVolCur = 1.0f;
};

// The audio-thread-only fields that the modulation steps work on. The block
// loop's modulation pass copies them into a local for each chunk and stores
// them back after it: in the engine's own fields every store to an output
// buffer and every call into the editor could alias them, so the compiler
// would store and reload each one at every sample, while a local whose address
// never escapes stays in registers. Nothing else reads these fields meanwhile.
// The shared fields (engineSettings, sweepPos, sweepEnd, the LFO restart sign, the
// MIDI state, tempoSyncValid) are still read and written in place at every
// sample. Only the blend, damping and trace parts of `filter` are used here.
struct ModulationState {
  TransientDetector detector;
  LfoOscillator lfo;
  SweepStage envelope;
  HostCountdowns clock;
  FilterVoice filter;
  SmoothedSettings smoothed;
  TraceFeed trace;
  // The settings as of settingsChanges (see SampleSettings): the engine's own
  // copy, read in place. Nothing writes it during a chunk, and the loops keep
  // what they read of it per sample in registers or read it from memory either
  // way; copying it into the local at every chunk cost more than that.
  uint32_t settingsChanges;
  const SampleSettings& settings;
};

// What the block loop's modulation pass hands its filter pass for each sample
// of a chunk (engine/chunk_frames.h).
struct ChunkFrames;
// Which smoothed settings sit on their targets (engine/modulation_pass.cpp).
struct SmoothingPlan;

// What a block's caller hands in at frames within the block (MIDI messages,
// parameter changes), for SorvoEngine::processReplacing. Audio thread.
class BlockEvents {
 public:
  // Whether an event is left, and the frame it is due at.
  virtual bool pending(int32_t& frame) const = 0;
  // Hands in the next event and moves past it.
  virtual void applyNext() = 0;

 protected:
  ~BlockEvents() = default;
};

class SorvoEngine {
 public:
  // Every setting at its default and the frequency table built; setSampleRate
  // runs before the first block.
  explicit SorvoEngine(EngineHost& host);

  SorvoEngine(const SorvoEngine&) = delete;
  SorvoEngine& operator=(const SorvoEngine&) = delete;

  // Any thread that changes a parameter, with processing stopped (the
  // sample-rate set-up of resume). A rate that is not a positive finite number
  // keeps the last valid one.
  void setSampleRate(float hostRate);

  // Audio thread. Reads each channel's input before writing its output, so the
  // buffers may be the same.
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);
  // Audio thread. The same, with MIDI messages that take effect at their frames
  // within the block: a message at frame k is in force from sample k on, one
  // at or before 0 from the first sample, one at or past sampleFrames after the
  // last. They are handled in the order given, so one listed after a message
  // with a later frame waits for that frame.
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames,
                        std::span<const TimedMidiMessage> midi);
  // Audio thread. The same for any events: each is applied between the
  // samples before its frame and the rest, in the order given, with the
  // block's host-time fetch already done.
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames,
                        BlockEvents& events);
  // Audio thread, between blocks: one MIDI message (status byte with channel,
  // two data bytes), in force from the next sample processed.
  void handleMidi(uint8_t status, uint8_t data1, uint8_t data2);

  // Any thread (the editor opening, resume, a tempo-related parameter): the
  // next block asks the host for its time and sends the tempo display again.
  // The block loop asks again by itself after a bar start or grid point.
  void checkTempo();

  // The parameter application's way in (engine/engine_controls.h).
  EngineControls controls() { return EngineControls(*this); }
  // Any thread: the stored values and derived settings, which parameter reads
  // and value texts show.
  const EngineSettings& settings() const { return engineSettings; }

 private:
  friend class EngineControls;
  // The unit tests' view of the state (tests/unit/engine_probe.h).
  friend struct EngineProbe;
  // The benchmarks' block loop cut after a stage (bench/engine_stages.h).
  friend struct EngineStages;

  // The parts of a block: the time fetch and the coefficients it starts from
  // (returns the slew step for the block), the samples from..until, and the
  // block-end hygiene.
  float startBlock();
  void processFrames(float** inputs, float** outputs, int32_t from, int32_t until, float slewStep);
  void endBlock();

  ModulationState loadModulationState();
  void storeModulationState(const ModulationState& state);

  // The modulation pass of the block loop: up to `count` samples, ending early
  // after a sample that is due a trace point.
  struct ChunkEnd {
    int32_t count;
    bool tracePointDue;
    // The samples that took a new sine.
    int32_t sines;
  };
  ChunkEnd modulationPass(const float* left, const float* right, int32_t count, float slewStep,
                          ChunkFrames& frames);
  // The same with each sample filtered into the outputs as soon as its
  // modulation is done.
  ChunkEnd processChunk(const float* left, const float* right, int32_t count, float slewStep,
                        ChunkFrames& frames, float* outLeft, float* outRight);
  // Both, by where the samples' results go (engine/modulation_pass.cpp).
  template <typename Sink>
  ChunkEnd chunkPass(const float* left, const float* right, int32_t count, float slewStep,
                     ChunkFrames& frames, float* outLeft, float* outRight);
  // The pass's samples from..until that pass without a discrete event
  // (engine/modulation_pass.cpp); returns how many it took.
  template <typename Sink>
  int32_t quietStretch(ModulationState& state, const SmoothingPlan& chunkSmoothing,
                       const float* left, const float* right, int32_t from, int32_t until,
                       float slewStep, Sink& sink);
  // The steps of one sample on the block loop's state, inline in
  // engine/modulation_step.h. `in` is the mono mix, finite.
  void modulate(ModulationState& state, float in);
  bool triggerDue(const ModulationState& state) const;
  void fireTrigger(ModulationState& state, float in);
  void restartLfo(ModulationState& state);
  // One display trace point, after the sample that was due it.
  void processPixel();

  EngineSettings engineSettings;
  TransientDetector detector;
  SweepEnvelope envelope;
  Lfo lfo;
  FilterVoice filter;
  HostClock clock;
  MidiInput midi;
  TraceFeed trace;
  SmoothedSettings smoothed;
  FreqTable freqTable{};
  // The settings as the last chunk copied them, as of sampleSettingsChanges;
  // not current until the first chunk, and after a change that comes without a
  // publication (the host-time fetch).
  SampleSettings sampleSettings{};
  uint32_t sampleSettingsChanges = 0;
  bool sampleSettingsCurrent = false;
  // Whether most samples of the last chunk took a new sine: the next chunk
  // then runs its two passes apart (see processFrames).
  bool sweepingChunks = false;

  EngineHost& host;
};
