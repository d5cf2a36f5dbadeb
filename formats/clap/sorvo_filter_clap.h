// The effect as a CLAP plug-in: the plug-in tier (plugin/) behind CLAP's
// plug-in record and extensions. It translates parameter and note events
// into the tier's changes and MIDI at their frames, the transport into the
// tier's host time, the tier's blob into the host's state streams, the
// factory programs into presets, and carries the editor on the host's timer
// and descriptor support. The effect's own parameter changes go back to the
// host as output events.
//
// Threads, as CLAP names them: process, startProcessing, stopProcessing,
// reset and flush while active on the audio thread; everything else on the
// main thread. The main thread's edits (the editor's gestures and values)
// reach the host through a single-producer ring that the next process or
// flush call empties into its output list.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/midi_input.h"
#include "formats/clap/abi/display_tally.h"
#include "formats/clap/abi/events.h"
#include "formats/clap/abi/gui.h"
#include "formats/clap/abi/log.h"
#include "formats/clap/abi/params.h"
#include "formats/clap/abi/plugin.h"
#include "formats/clap/abi/posix_fd_support.h"
#include "formats/clap/abi/presets.h"
#include "formats/clap/abi/process.h"
#include "formats/clap/abi/state.h"
#include "formats/clap/abi/stream.h"
#include "formats/clap/abi/thread_check.h"
#include "formats/clap/abi/timer_support.h"
#include "formats/clap/clap_editor_view.h"
#include "formats/clap/event_ring.h"
#include "plugin/plugin_core.h"

class SorvoFilterClap;

// Makes the effect's editor; the effect owns it. Null: no editor.
using ClapEditorFactory = ClapEditorView* (*)(SorvoFilterClap& effect);

class SorvoFilterClap final : private PluginOutput, private HostTimeSource {
 public:
  // The plug-in record, with this object as its data.
  SorvoFilterClap(const clap::Host& host, const clap::PluginDescriptor& descriptor,
                  ClapEditorFactory makeEditor);
  ~SorvoFilterClap();
  SorvoFilterClap(const SorvoFilterClap&) = delete;
  SorvoFilterClap& operator=(const SorvoFilterClap&) = delete;

  const clap::Plugin* record() const { return &pluginRecord; }
  static SorvoFilterClap& of(const clap::Plugin* plugin) {
    return *static_cast<SorvoFilterClap*>(plugin->pluginData);
  }

  // ---- Plug-in record ----
  bool init();
  bool activate(double sampleRate);
  void deactivate();
  clap::ProcessStatus process(const clap::Process& block);
  const void* extension(const char* id) const;

  // ---- Extensions ----
  bool parameterInfo(uint32_t index, clap::ParamInfo& info) const;
  bool parameterValue(clap::Id id, double& value) const;
  bool valueToText(clap::Id id, double value, char* text, uint32_t capacity);
  bool textToValue(clap::Id id, const char* text, double& value) const;
  void flush(const clap::InputEvents* in, const clap::OutputEvents* out);
  bool saveState(const clap::OutputStream& stream) const;
  bool loadState(const clap::InputStream& stream);
  bool loadPreset(uint32_t locationKind, const char* location, const char* loadKey);
  void readTally(clap::DisplayTally& tally) const;

  // ---- Editor (gui, timer and descriptor support) ----
  bool hasEditor() const { return editorView != nullptr; }
  bool createEditor(const char* api, bool floating);
  void destroyEditor();
  bool editorSize(uint32_t& width, uint32_t& height) const;
  // The host's scale of the screen, taken where no scale of the user's own
  // is kept in the state.
  void setHostScale(double scale);
  bool embedEditor(const clap::Window& window);
  void onTimer(clap::Id timerId);
  void onFd(int fd);

  // ---- What the editor asks of the effect (main thread) ----
  float editedValue(int32_t index) const { return core.parameterValue(index); }
  // The EnvMod reset: the host does not hear of it, as in the VST 2.4 build.
  void setWithoutHost(int32_t index, float value) { core.setParameter(index, value); }
  // A value the user set: applied, and sent to the host as its edit.
  void editParameter(int32_t index, float value);
  void beginGesture(int32_t index);
  void endGesture(int32_t index);
  // After a preset button: the host reads the values anew.
  void valuesChanged();
  void checkTempo() { core.checkTempo(); }
  // The user chose another scale: the host is asked for the window's new
  // size (true when it took it), and the scale is kept with the state.
  bool requestEditorSize(int32_t width, int32_t height);
  void storeEditorScale(float scale);

  // Debug builds: logs a host call on a thread CLAP does not name for it.
  void expectMainThread(const char* call) const;
  void expectAudioThread(const char* call) const;

 private:
  // An edit on its way from the main thread to the host.
  struct Edit {
    uint16_t type;  // kEventParamValue, kEventParamGestureBegin or -End
    int32_t index;
    float value;
  };
  // Marks the calling thread as the one whose output list takes the
  // effect's changes, for the length of a process or flush call.
  class OutputScope;

  bool hostTime(PluginTime& time) override;
  void parameterChangedByEffect(int32_t index, float value) override;
  void editorMessage(int32_t index, float value) override;

  template <class Extension>
  const Extension* hostExtension(const char* id) const {
    return static_cast<const Extension*>(host.getExtension(&host, id));
  }
  void say(clap::LogSeverity severity, const char* text) const;
  void reportMisplaced(const char* call, const char* thread) const;

  void queueEdit(const Edit& edit);
  void sendQueuedEdits(const clap::OutputEvents& out);
  void sendValue(const clap::OutputEvents& out, uint32_t time, int32_t index, float value);
  // Reads the block's events into changes and MIDI at their frames.
  void readEvents(const clap::InputEvents& in, uint32_t frames);
  void readEvent(const clap::EventHeader& event, uint32_t frame);
  void addMidi(uint32_t frame, uint8_t status, uint8_t data1, uint8_t data2);
  // After a preset or state load: the host rereads every value.
  void afterBulkChange();
  void countDisplayMessage(int32_t index, float value);
  void unregisterEditorServices();

  const clap::Host& host;
  clap::Plugin pluginRecord;
  const clap::HostThreadCheck* threadCheck = nullptr;
  const clap::HostLog* hostLog = nullptr;
  const clap::HostParams* hostParams = nullptr;
  const clap::HostState* hostState = nullptr;
  const clap::HostTimerSupport* hostTimers = nullptr;
  const clap::HostPosixFdSupport* hostFds = nullptr;
  const clap::HostPresetLoad* hostPresets = nullptr;
  const clap::HostGui* hostGui = nullptr;

  // Before the tier, whose construction already tells it of the start-up
  // program.
  std::unique_ptr<ClapEditorView> editorView;
  PluginCore core;
  // A second tier on the main thread only, for the text of a value the
  // effect does not hold: the current setting with that one value changed.
  class SilentOutput final : public PluginOutput {
    void parameterChangedByEffect(int32_t, float) override {}
    void editorMessage(int32_t, float) override {}
  };
  SilentOutput silent;
  std::unique_ptr<PluginCore> textCore;

  // The thread of the process or flush call under way and its output list.
  std::atomic<std::thread::id> outputThread{};
  const clap::OutputEvents* liveOutput = nullptr;
  // True while a preset or state loads: its values reach the host by rescan.
  bool bulkChange = false;
  // Between activate and deactivate; flush asks which thread it runs on.
  std::atomic<bool> isActive{false};
  EventRing<Edit, 256> edits;

  // The block's events, at their frames.
  std::array<ParameterChange, 512> changes{};
  uint32_t changeCount = 0;
  std::array<TimedMidiMessage, 512> midi{};
  uint32_t midiCount = 0;
  const clap::TransportEvent* blockTransport = nullptr;

  struct DisplayCounts {
    std::atomic<int32_t> sweepStarts{0};
    std::atomic<int32_t> tracePoints{0};
    std::atomic<int32_t> silenceNotices{0};
    std::atomic<int32_t> clipLamps{0};
  };
  DisplayCounts displayCounts;

  bool editorCreated = false;
  // The host's last set_scale; 0 before any.
  double hostScale = 0.0;
  clap::Id idleTimer = clap::kInvalidId;
  int watchedFd = -1;
};
