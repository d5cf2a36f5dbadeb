// The effect as an LV2 plug-in: a peer of the VST 2.4 effect object around
// the same engine and parameter model. It only translates: control ports into
// parameter changes, atom events into MIDI and host time, the engine's editor
// messages and linked parameter changes into atom events for the editor.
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

#include "engine/engine_host.h"
#include "engine/midi_input.h"
#include "engine/relaxed.h"
#include "engine/sorvo_engine.h"
#include "formats/lv2/host_position.h"
#include "formats/lv2/message_writer.h"
#include "formats/lv2/urids.h"
#include "params/parameter_application.h"
#include "params/parameter_ids.h"

class SorvoFilterLv2 final : private EngineHost, private LinkedParameterListener {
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
  bool fetchHostTime(HostTime& time) override;
  void sendToEditor(int32_t index, float value) override;
  void linkedParameterChanged(int32_t index, float value) override;

  void applyChangedControls();
  void readEvents(uint32_t frames);
  void readEvent(const LV2_Atom_Event& event, int64_t frame);
  void readObject(const LV2_Atom_Object* object, int64_t frame);
  void sendParameterValues();
  // A message for the editor, while one is open.
  void tellEditor(int32_t index, float value);

  Urids urids;
  SorvoEngine engine;
  HostPosition position;
  // The host time of the current run's first frame, which is where the
  // engine asks for it.
  HostTime runTime;
  bool runTimeKnown = false;
  // A restore changed the parameters: the next run tells the editor.
  bool resendParameters = false;
  // Between the editor's opened and closed requests.
  bool editorOpen = false;
  MessageWriter messages;
  double sampleRate;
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
