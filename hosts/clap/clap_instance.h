// One CLAP plug-in instance, created through a module's factory with this
// library's host record and driven only through the plug-in's function
// record and extensions, on the threads the interface names. The thread that
// creates the instance is its main thread; a thread becomes the audio thread
// for the length of an audio-thread call (startProcessing, process,
// stopProcessing, reset, flush while active). The host extensions answer the
// plug-in, keep what it asked for, and count calls made on the wrong thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "formats/clap/abi/params.h"
#include "formats/clap/abi/plugin.h"
#include "formats/clap/abi/ports.h"
#include "formats/clap/abi/process.h"
#include "hosts/clap/clap_event_list.h"
#include "hosts/clap/clap_host_profile.h"
#include "hosts/clap/clap_module.h"
#include "hosts/clap/clap_run_loop.h"
#include "hosts/clap/clap_streams.h"

// What the plug-in asked of the host, from any thread.
struct ClapHostRequests {
  std::atomic<long> restarts{0};
  std::atomic<long> processes{0};
  std::atomic<long> callbacks{0};
  std::atomic<long> flushes{0};
  std::atomic<long> dirtyMarks{0};
  std::atomic<long> latencyChanges{0};
  std::atomic<long> paramRescans{0};
  // Host calls made on a thread or in a state the interface forbids them,
  // and the name of the last one.
  std::atomic<long> misplacedCalls{0};
  std::atomic<const char*> lastMisplacedCall{""};
};

struct ClapLogLine {
  int32_t severity;
  std::string text;
};

struct ClapAudioPort {
  clap::Id id;
  std::string name;
  uint32_t flags;
  uint32_t channelCount;
  std::string portType;
  clap::Id inPlacePair;
};

struct ClapNotePort {
  clap::Id id;
  std::string name;
  uint32_t supportedDialects;
  uint32_t preferredDialect;
};

class ClapInstance {
 public:
  // Creates the plug-in with this ID (the module's first plug-in when empty)
  // and initialises it. Throws ClapHostError when the factory creates none
  // or init fails. The module must outlive the instance.
  explicit ClapInstance(const ClapModule& module, const std::string& pluginId = {},
                        ClapHostProfile profile = {});
  // Stops processing, deactivates and destroys the plug-in as needed.
  ~ClapInstance();
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  const clap::Plugin* plugin() const { return pluginRecord; }
  const clap::Host* host() const { return &hostRecord; }
  const std::string& pluginId() const { return id; }
  // The plug-in's extension, or null.
  const void* extension(const char* extensionId) const;

  // Main thread, not active. Empty for a plug-in without that extension.
  std::vector<ClapAudioPort> audioPorts(bool input) const;
  std::vector<ClapNotePort> notePorts(bool input) const;

  // Main thread. Reads the audio ports, then activates; false when the
  // plug-in refused.
  bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void deactivate();
  bool active() const { return isActive; }
  // The calling thread is the audio thread for each of these.
  bool startProcessing();
  void stopProcessing();
  void reset();
  bool processing() const { return isProcessing; }
  // As hosts start playing: activate, then startProcessing on this thread.
  bool resume(double sampleRate, uint32_t maxFrames);
  // stopProcessing, then deactivate.
  void suspend();
  // One block: the inputs' channels, port after port (as audioPorts lists
  // them), and the outputs' likewise; the two may be the same buffers. The
  // events are the block's input list; what the plug-in sends back is in
  // outputEvents() until the next process or flush. Null transport: a host
  // without one. Allocates nothing unless the plug-in outgrows the output
  // list's room.
  clap::ProcessStatus process(float* const* inputs, float* const* outputs, uint32_t frames,
                              const ClapEventList& events,
                              const clap::TransportEvent* transport = nullptr);
  uint32_t inputChannels() const { return inputChannelCount; }
  uint32_t outputChannels() const { return outputChannelCount; }
  const ClapEventList& outputEvents() const { return outputList; }

  // Parameters (main thread). Nothing for a plug-in without the extension or
  // a call it refuses.
  uint32_t paramCount() const;
  std::optional<clap::ParamInfo> paramInfo(uint32_t index) const;
  std::optional<double> paramValue(clap::Id paramId) const;
  std::optional<std::string> valueToText(clap::Id paramId, double value) const;
  std::optional<double> textToValue(clap::Id paramId, const std::string& text) const;
  // Delivers the events without audio: on the main thread while not active,
  // as the audio thread while active and not processing. The plug-in's
  // answer lands in outputEvents(). False without the extension.
  bool flushParams(const ClapEventList& events);

  // State through streams of the given shape (main thread). Nothing or false
  // for a plug-in without the extension or one that reports a failure.
  std::optional<std::vector<uint8_t>> saveState(ClapStreamShape shape = {});
  bool loadState(std::span<const uint8_t> bytes, ClapStreamShape shape = {});

  // Main thread, active; nothing without the extension.
  std::optional<uint32_t> latency() const;

  // One turn of the host's main loop: the requested onMainThread call, a
  // requested flush while not processing, then due timers and ready
  // descriptors, waiting at most `wait` for them.
  void idle(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  const ClapRunLoop& runLoop() const { return loop; }

  const ClapHostRequests& requests() const { return hostRequests; }
  std::vector<ClapLogLine> logLines() const;

 private:
  class AudioThreadRole;
  friend struct ClapHostCallbacks;

  bool onMainThread() const { return std::this_thread::get_id() == mainThread; }
  bool onAudioThread() const { return std::this_thread::get_id() == audioThread.load(); }
  // Counts a host call the plug-in made where the interface forbids it.
  void misplaced(const char* call);
  // False, counted as misplaced, off the main thread. The run loop's
  // registrations refuse such calls, as its lists belong to the main thread.
  bool requireMain(const char* call);
  template <class Extension>
  const Extension* pluginExtension(const char* extensionId) const {
    return static_cast<const Extension*>(extension(extensionId));
  }
  void setUpAudioBuffers();
  void record(int32_t severity, const char* message);

  ClapHostProfile profile;
  clap::Host hostRecord;
  const clap::Plugin* pluginRecord = nullptr;
  std::string id;
  std::thread::id mainThread;
  std::atomic<std::thread::id> audioThread{};
  // Read by the main thread's idle while another thread processes.
  bool isActive = false;
  std::atomic<bool> isProcessing{false};
  // Host extensions may be asked for from the plug-in's init on.
  bool initStarted = false;
  std::atomic<bool> beingActivated{false};
  std::atomic<bool> callbackRequested{false};
  std::atomic<bool> flushRequested{false};

  std::vector<ClapAudioPort> inputPorts;
  std::vector<ClapAudioPort> outputPorts;
  std::vector<clap::AudioBuffer> inputBuffers;
  std::vector<clap::AudioBuffer> outputBuffers;
  // Channel pointers per port, filled from the caller's arrays in process.
  std::vector<float*> inputPointers;
  std::vector<float*> outputPointers;
  uint32_t inputChannelCount = 0;
  uint32_t outputChannelCount = 0;
  int64_t steadyTime = 0;
  ClapEventList outputList{64 * 1024, 1024};
  ClapEventList noEvents{0, 0};

  ClapRunLoop loop;
  ClapHostRequests hostRequests;
  mutable std::mutex logMutex;
  std::vector<ClapLogLine> log;
};
