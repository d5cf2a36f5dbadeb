// The effect as every plug-in format sees it: the engine with its parameters,
// programs, state and block call, each defined here once. A format's adapter
// translates its host's calls onto this object and its PluginOutput and
// HostTimeSource back into the host's, and keeps only what that format
// alone has (or lacks).
//
// Threads: the parameter and program operations run on whichever thread the
// host changes a parameter on, also while a block runs; process and
// handleMidi on the audio thread; saveState may run while a block does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/engine_host.h"
#include "engine/midi_input.h"
#include "engine/relaxed.h"
#include "engine/sorvo_engine.h"
#include "params/parameter_application.h"
#include "params/parameter_ids.h"
#include "plugin/plugin_output.h"
#include "plugin/plugin_state.h"
#include "plugin/plugin_time.h"
#include "plugin/program_bank.h"

// A parameter change due at a frame of a block.
struct ParameterChange {
  int32_t frame;
  int32_t index;
  float value;
};

// One block of audio with what happens during it. Changes and messages are in
// frame order; a change at or before frame 0 applies before the block (as a
// change between blocks does), one at frame k from sample k on, one at or past
// the end after the last sample. At the same frame the parameter changes come
// before the MIDI messages.
struct PluginBlock {
  // Two channels each; each input is read before its output is written, so
  // they may be the same buffers.
  float** inputs = nullptr;
  float** outputs = nullptr;
  int32_t frames = 0;
  std::span<const TimedMidiMessage> midi;
  std::span<const ParameterChange> changes;
  // Null: the host gives no time information.
  HostTimeSource* time = nullptr;
};

class PluginCore final : private EngineHost, private LinkedParameterListener {
 public:
  // The program current after construction, the first user program.
  static constexpr int32_t kStartupProgram = 8;

  // Every engine default, the program bank from the factory tables, and the
  // start-up program applied through setParameter (which tells output).
  explicit PluginCore(PluginOutput& output);

  PluginCore(const PluginCore&) = delete;
  PluginCore& operator=(const PluginCore&) = delete;

  // With processing stopped: the rate-dependent settings (a rate that is not
  // a positive finite number keeps the last valid one).
  void setSampleRate(float rate) { engine.setSampleRate(rate); }

  // ---- Parameters (indices outside 0..29 get neutral answers) ----
  static constexpr int32_t parameterCount() { return kNumParams; }
  // With its terminator; null outside 0..29.
  static const char* parameterName(int32_t index);
  // "%", "Hz" or four blanks.
  static const char* parameterLabel(int32_t index);
  // 2 for on/off, the positions of a switch, 0 for a continuous parameter.
  static int32_t parameterSteps(int32_t index);
  // The value of the start-up program.
  static float parameterDefault(int32_t index);
  // The value as the effect now holds it.
  float parameterValue(int32_t index) const;
  // False, writing nothing, where there is no text.
  bool parameterDisplay(int32_t index, char* text, std::size_t capacity) const;
  // The value a display text stands for (params/parameter_catalogue.h).
  std::optional<float> parameterValueOfText(int32_t index, const char* text) const;
  // The one path of a parameter change: engine settings, linked parameters
  // (reported as parameterChangedByEffect), the current program's record,
  // then the editor (editorMessage with index and value).
  void setParameter(int32_t index, float value);

  // ---- Programs ----
  static constexpr int32_t programCount() { return kNumPrograms; }
  int32_t currentProgram() const { return current.load(); }
  // Makes it current and applies its 30 values in index order through
  // setParameter; a number outside 0..15 changes nothing.
  void selectProgram(int32_t program);
  // As stored; null outside 0..15.
  const char* programName(int32_t program) const;
  // Keeps at most 23 characters.
  void renameCurrentProgram(const char* name);

  // ---- State ----
  PluginStateBlob saveState() const;
  // Changes nothing unless the whole blob is accepted; then the programs,
  // the current program, the values (through setParameter) and the scale.
  StateRefusal restoreState(std::span<const uint8_t> blob);
  // The editor's size factor, kept in the state; 0 follows the screen.
  float editorScale() const { return scale.load(); }
  void setEditorScale(float factor) { scale = factor; }

  // ---- Audio thread ----
  void process(const PluginBlock& block) {
    // Most blocks carry no events at all; they cost the engine's plain block
    // and no call more (inline, as the audio path's fixed cost per block is
    // measured).
    if (block.changes.empty() && block.midi.empty()) {
      blockTime = block.time;
      engine.processReplacing(block.inputs, block.outputs, block.frames);
      blockTime = nullptr;
      return;
    }
    processWithEvents(block);
  }
  // Between blocks: one MIDI message, in force from the next sample processed.
  void handleMidi(uint8_t status, uint8_t data1, uint8_t data2) {
    engine.handleMidi(status, data1, data2);
  }
  // Any thread: the next block asks for the host time and resends the tempo.
  void checkTempo() { engine.checkTempo(); }

  // The engine's state, for tests and measurements.
  const SorvoEngine& engineState() const { return engine; }

 private:
  void processWithEvents(const PluginBlock& block);
  bool fetchHostTime(HostTime& time) override;
  void sendToEditor(int32_t index, float value) override;
  void linkedParameterChanged(int32_t index, float value) override;

  PluginOutput& output;
  SorvoEngine engine;
  SvProgram programs[kNumPrograms];
  Relaxed<int32_t> current{kStartupProgram};
  Relaxed<float> scale{0.0f};
  // The time source of the block that runs, while it runs.
  HostTimeSource* blockTime = nullptr;
};
