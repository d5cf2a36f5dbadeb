// The effect as an LV2 plug-in: the plug-in tier (plugin/) behind LV2's
// ports. It only translates: control ports into parameter changes before the
// block, atom events into MIDI at their frames and time:Position into the
// tier's host-time record, the editor messages and linked parameter changes
// into atom events for the editor, the state extension into the tier's blob.
// LV2 has no programs: the tier stays on its start-up program, whose record
// the changes go into as in any session.
//
// Threads: instantiate, activate, restore and the destructor run in LV2's
// instantiation class, connectPort and run on the audio thread; save may run
// while run does and only reads relaxed atomics.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "engine/midi_input.h"
#include "engine/relaxed.h"
#include "formats/lv2/host_position.h"
#include "formats/lv2/message_writer.h"
#include "formats/lv2/urids.h"
#include "params/parameter_ids.h"
#include "plugin/plugin_core.h"

class SorvoFilterLv2 final : private PluginOutput, private HostTimeSource {
 public:
  // Null when the host lacks the URID map or memory runs out.
  static SorvoFilterLv2* create(double sampleRate, const LV2_Feature* const* features);

  SorvoFilterLv2(double sampleRate, const LV2_URID_Map& map);

  void connectPort(uint32_t port, void* data);
  void activate();
  void run(uint32_t frames);

  LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
  LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

 private:
  bool hostTime(PluginTime& time) override;
  void parameterChangedByEffect(int32_t index, float value) override;
  void editorMessage(int32_t index, float value) override;
  // Sessions saved before the state blob: the engine's 30 values. False
  // when the state holds none.
  bool restoreParameterValues(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  void applyChangedControls();
  void readEvents(uint32_t frames);
  void readEvent(const LV2_Atom_Event& event, int64_t frame);
  void readObject(const LV2_Atom_Object* object, int64_t frame);
  void sendParameterValues();
  // A message for the editor, while one is open.
  void tellEditor(int32_t index, float value);

  Urids urids;
  HostPosition position;
  // The host time of the current run's first frame, which is where the
  // engine asks for it.
  PluginTime runTime;
  bool runTimeKnown = false;
  // A restore changed the parameters: the next run tells the editor.
  bool resendParameters = false;
  // Between the editor's opened and closed requests.
  bool editorOpen = false;
  MessageWriter messages;
  double sampleRate;
  // After what the output reaches: its construction already applies the
  // start-up program.
  PluginCore core{*this};
  // The MIDI of the current run, at its frames.
  std::array<TimedMidiMessage, 1024> midiMessages{};
  std::size_t midiCount = 0;

  const float* controls[kNumParams] = {};
  // The value last read from each control port; save reads it too.
  Relaxed<float> lastRead[kNumParams];
  // Whether a run (or a restore) has taken the control ports in.
  bool controlsRead = false;
  // The engine reads the inputs only.
  float* inputs[2] = {};
  float* outputs[2] = {};
  const LV2_Atom_Sequence* midiIn = nullptr;
  const LV2_Atom_Sequence* timeIn = nullptr;
  LV2_Atom_Sequence* messagesOut = nullptr;
  float* latency = nullptr;
};
