/*
 * Runs one CLAP plug-in from creation to destruction and plays the host's side for it. The
 * constructor fills the host record, then creates and initialises the plug-in; after that come
 * activate, startProcessing, process, stopProcessing and deactivate, an order that isActive and
 * isProcessing enforce. Calls from the plug-in arrive in static functions that count requests and
 * note misplaced calls. Callback and flush requests only raise a flag, which idle or a process
 * call answers later. AudioThreadRole lets whichever thread makes a processing call stand as the
 * audio thread while that call lasts.
 */
#include "hosts/clap/clap_instance.h"

#include <cstring>

#include "formats/clap/abi/latency.h"
#include "formats/clap/abi/log.h"
#include "formats/clap/abi/posix_fd_support.h"
#include "formats/clap/abi/state.h"
#include "formats/clap/abi/thread_check.h"
#include "formats/clap/abi/timer_support.h"
#include "hosts/clap/clap_host_error.h"

// The host record's functions and extensions; each finds its instance
// through hostData.
struct ClapHostCallbacks {
  // hostData is the this pointer stored by the constructor, so the instance must stay at its
  // address as long as the plug-in lives.
  static ClapInstance& of(const clap::Host* host) {
    return *static_cast<ClapInstance*>(host->hostData);
  }

  static const void* getExtension(const clap::Host* host, const char* extensionId);
  static void requestRestart(const clap::Host* host) { of(host).hostRequests.restarts++; }
  static void requestProcess(const clap::Host* host) { of(host).hostRequests.processes++; }
  // The plug-in's onMainThread is not called from here but from idle. Several requests before the
  // next idle lead to one call, while the counter counts each of them.
  static void requestCallback(const clap::Host* host) {
    ClapInstance& instance = of(host);
    instance.hostRequests.callbacks++;
    instance.callbackRequested = true;
  }

  static bool isMainThread(const clap::Host* host) { return of(host).onMainThread(); }
  static bool isAudioThread(const clap::Host* host) { return of(host).onAudioThread(); }

  static void log(const clap::Host* host, clap::LogSeverity severity, const char* message) {
    of(host).record(severity, message != nullptr ? message : "");
  }

  // Being void, this cannot refuse a call from the wrong thread: the call is noted as misplaced
  // and still counted as a rescan.
  static void rescanParams(const clap::Host* host, uint32_t) {
    ClapInstance& instance = of(host);
    instance.requireMain("params rescan");
    instance.hostRequests.paramRescans++;
  }
  static void clearParam(const clap::Host* host, clap::Id, uint32_t) {
    of(host).requireMain("params clear");
  }
  // CLAP allows this from any thread but the audio thread, hence the direct check in place of
  // requireMain.
  static void requestFlush(const clap::Host* host) {
    ClapInstance& instance = of(host);
    if (instance.onAudioThread()) instance.misplaced("params request_flush");
    instance.hostRequests.flushes++;
    instance.flushRequested = true;
  }

  static void markDirty(const clap::Host* host) {
    ClapInstance& instance = of(host);
    instance.requireMain("state mark_dirty");
    instance.hostRequests.dirtyMarks++;
  }

  // CLAP lets the latency change only within activate, which beingActivated marks. A call that is
  // both off the main thread and outside activate counts as two misplaced calls, and
  // lastMisplacedCall keeps the second.
  static void latencyChanged(const clap::Host* host) {
    ClapInstance& instance = of(host);
    instance.requireMain("latency changed");
    if (!instance.beingActivated) instance.misplaced("latency changed outside activate");
    instance.hostRequests.latencyChanges++;
  }

  // The && stops a call from the wrong thread before it reaches the loop, and the plug-in gets
  // false. The other timer and fd functions work the same way.
  static bool registerTimer(const clap::Host* host, uint32_t periodMs, clap::Id* timerId) {
    ClapInstance& instance = of(host);
    return instance.requireMain("timer register") && instance.loop.registerTimer(periodMs, timerId);
  }
  static bool unregisterTimer(const clap::Host* host, clap::Id timerId) {
    ClapInstance& instance = of(host);
    return instance.requireMain("timer unregister") && instance.loop.unregisterTimer(timerId);
  }

  static bool registerFd(const clap::Host* host, int fd, uint32_t flags) {
    ClapInstance& instance = of(host);
    return instance.requireMain("fd register") && instance.loop.registerFd(fd, flags);
  }
  static bool modifyFd(const clap::Host* host, int fd, uint32_t flags) {
    ClapInstance& instance = of(host);
    return instance.requireMain("fd modify") && instance.loop.modifyFd(fd, flags);
  }
  static bool unregisterFd(const clap::Host* host, int fd) {
    ClapInstance& instance = of(host);
    return instance.requireMain("fd unregister") && instance.loop.unregisterFd(fd);
  }

  // These records are static, so a plug-in may keep the pointers it is given; what differs per
  // instance comes in through the host argument.
  static constexpr clap::HostThreadCheck kThreadCheck{&isMainThread, &isAudioThread};
  static constexpr clap::HostLog kLog{&log};
  static constexpr clap::HostParams kParams{&rescanParams, &clearParam, &requestFlush};
  static constexpr clap::HostState kState{&markDirty};
  static constexpr clap::HostLatency kLatency{&latencyChanged};
  static constexpr clap::HostTimerSupport kTimerSupport{&registerTimer, &unregisterTimer};
  static constexpr clap::HostPosixFdSupport kPosixFdSupport{&registerFd, &modifyFd, &unregisterFd};
};

// A query from inside init is in order, because initStarted is set just before that call. One made
// earlier, during createPlugin, is noted as misplaced but still answered.
const void* ClapHostCallbacks::getExtension(const clap::Host* host, const char* extensionId) {
  ClapInstance& instance = of(host);
  if (!instance.initStarted) instance.misplaced("get_extension before init");
  if (extensionId == nullptr) return nullptr;
  const ClapHostProfile& offers = instance.profile;
  const struct {
    const char* id;
    bool offered;
    const void* extension;
  } table[] = {
      {clap::kExtThreadCheck, offers.offersThreadCheck, &kThreadCheck},
      {clap::kExtLog, offers.offersLog, &kLog},
      {clap::kExtParams, offers.offersParams, &kParams},
      {clap::kExtState, offers.offersState, &kState},
      {clap::kExtLatency, offers.offersLatency, &kLatency},
      {clap::kExtTimerSupport, offers.offersTimerSupport, &kTimerSupport},
      {clap::kExtPosixFdSupport, offers.offersPosixFdSupport, &kPosixFdSupport},
  };
  // A withheld extension gives the same null as an unknown ID, so to the plug-in it looks like a
  // host that lacks it.
  for (const auto& entry : table)
    if (std::strcmp(entry.id, extensionId) == 0) return entry.offered ? entry.extension : nullptr;
  return nullptr;
}

// Makes the calling thread the audio thread for one call.
class ClapInstance::AudioThreadRole {
 public:
  // The exchange stores the calling thread and hands back the previous holder in one step; the
  // destructor puts that holder back, so nested roles unwind in order.
  explicit AudioThreadRole(ClapInstance& instance)
      : owner(instance), previous(instance.audioThread.exchange(std::this_thread::get_id())) {}
  ~AudioThreadRole() { owner.audioThread = previous; }
  AudioThreadRole(const AudioThreadRole&) = delete;
  AudioThreadRole& operator=(const AudioThreadRole&) = delete;

 private:
  ClapInstance& owner;
  std::thread::id previous;
};

// An empty requestedId selects the first plug-in the module lists. The host record must be
// complete before createPlugin, since the plug-in receives its address there and may call back
// through it.
ClapInstance::ClapInstance(const ClapModule& module, const std::string& requestedId,
                           ClapHostProfile hostProfile)
    : profile(std::move(hostProfile)), mainThread(std::this_thread::get_id()) {
  // The record holds pointers into the profile's strings, so the profile must not change while the
  // plug-in lives.
  hostRecord = {clap::kVersion,
                this,
                profile.name.c_str(),
                profile.vendor.c_str(),
                profile.url.c_str(),
                profile.version.c_str(),
                &ClapHostCallbacks::getExtension,
                &ClapHostCallbacks::requestRestart,
                &ClapHostCallbacks::requestProcess,
                &ClapHostCallbacks::requestCallback};
  id = requestedId;
  if (id.empty()) {
    const std::vector<ClapPluginDescription> listed = module.plugins();
    if (listed.empty()) throw ClapHostError(module.path() + " lists no plug-in");
    // Copied into id because listed ends with this block, while createPlugin and the messages
    // below still need the text.
    id = listed.front().id;
  }
  const clap::PluginFactory& factory = module.factory();
  pluginRecord = factory.createPlugin(&factory, &hostRecord, id.c_str());
  if (pluginRecord == nullptr)
    throw ClapHostError(module.path() + " did not create the plug-in " + id);
  // These four are called elsewhere without a null check, so a plug-in lacking one is refused
  // here. The other functions are checked where they are called.
  if (pluginRecord->init == nullptr || pluginRecord->destroy == nullptr ||
      pluginRecord->process == nullptr || pluginRecord->getExtension == nullptr) {
    throw ClapHostError(module.path() + " created " + id + " with an incomplete function record");
  }
  initStarted = true;
  if (!pluginRecord->init(pluginRecord)) {
    // A constructor that throws never reaches its destructor, so the plug-in is destroyed here.
    pluginRecord->destroy(pluginRecord);
    throw ClapHostError("the plug-in " + id + " of " + module.path() + " failed to initialise");
  }
}

// CLAP wants processing ended before deactivation, and the plug-in inactive before destroy. The
// plug-in's code belongs to the module, so the module must still be loaded at this point.
ClapInstance::~ClapInstance() {
  if (isProcessing) stopProcessing();
  if (isActive) deactivate();
  pluginRecord->destroy(pluginRecord);
}

void ClapInstance::misplaced(const char* call) {
  hostRequests.misplacedCalls++;
  hostRequests.lastMisplacedCall = call;
}

bool ClapInstance::requireMain(const char* call) {
  if (onMainThread()) return true;
  misplaced(call);
  return false;
}

// The plug-in may log from any thread, so the list is guarded by a lock, and logLines returns a
// copy taken under it.
void ClapInstance::record(int32_t severity, const char* message) {
  std::lock_guard<std::mutex> lock(logMutex);
  log.push_back({severity, message});
}

std::vector<ClapLogLine> ClapInstance::logLines() const {
  std::lock_guard<std::mutex> lock(logMutex);
  return log;
}

const void* ClapInstance::extension(const char* extensionId) const {
  return pluginRecord->getExtension(pluginRecord, extensionId);
}

// A port whose get fails is left out, so a position in the result need not be the plug-in's own
// port index. Without the extension the list is empty.
std::vector<ClapAudioPort> ClapInstance::audioPorts(bool input) const {
  std::vector<ClapAudioPort> ports;
  const auto* audio = pluginExtension<clap::PluginAudioPorts>(clap::kExtAudioPorts);
  if (audio == nullptr) return ports;
  const uint32_t count = audio->count(pluginRecord, input);
  for (uint32_t index = 0; index < count; ++index) {
    clap::AudioPortInfo info{};
    if (!audio->get(pluginRecord, index, input, &info)) continue;
    // Ends the text within its array even if the plug-in filled the last byte.
    info.name[sizeof(info.name) - 1] = '\0';
    ports.push_back({info.id, info.name, info.flags, info.channelCount,
                     info.portType != nullptr ? info.portType : "", info.inPlacePair});
  }
  return ports;
}

std::vector<ClapNotePort> ClapInstance::notePorts(bool input) const {
  std::vector<ClapNotePort> ports;
  const auto* notes = pluginExtension<clap::PluginNotePorts>(clap::kExtNotePorts);
  if (notes == nullptr) return ports;
  const uint32_t count = notes->count(pluginRecord, input);
  for (uint32_t index = 0; index < count; ++index) {
    clap::NotePortInfo info{};
    if (!notes->get(pluginRecord, index, input, &info)) continue;
    info.name[sizeof(info.name) - 1] = '\0';
    ports.push_back({info.id, info.name, info.supportedDialects, info.preferredDialect});
  }
  return ports;
}

// Lays the channels of all ports of one direction side by side in a single pointer array, with
// each buffer pointing at its port's first entry. Ports of 2 and 1 channels give 3 pointers, and
// their buffers start at entries 0 and 2.
void ClapInstance::setUpAudioBuffers() {
  inputPorts = audioPorts(true);
  outputPorts = audioPorts(false);
  const auto layOut = [](const std::vector<ClapAudioPort>& ports,
                         std::vector<clap::AudioBuffer>& buffers, std::vector<float*>& pointers) {
    uint32_t channels = 0;
    for (const ClapAudioPort& port : ports) channels += port.channelCount;
    // Must reach its full size before the buffers take addresses in it, because growing it later
    // could move it and leave them dangling. The nulls are replaced in each process call.
    pointers.assign(channels, nullptr);
    buffers.clear();
    uint32_t first = 0;
    for (const ClapAudioPort& port : ports) {
      buffers.push_back({pointers.data() + first, nullptr, port.channelCount, 0, 0});
      first += port.channelCount;
    }
    return channels;
  };
  inputChannelCount = layOut(inputPorts, inputBuffers, inputPointers);
  outputChannelCount = layOut(outputPorts, outputBuffers, outputPointers);
}

// Reads the ports anew on each activation, so a layout that changed while the plug-in was inactive
// is picked up. Returns false without touching anything if it is already active.
bool ClapInstance::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  if (isActive || pluginRecord->activate == nullptr) return false;
  setUpAudioBuffers();
  beingActivated = true;
  isActive = pluginRecord->activate(pluginRecord, sampleRate, minFrames, maxFrames);
  beingActivated = false;
  steadyTime = 0;
  return isActive;
}

// Does nothing when inactive, so suspend and the destructor need not know the state.
void ClapInstance::deactivate() {
  if (!isActive) return;
  if (isProcessing) stopProcessing();
  if (pluginRecord->deactivate != nullptr) pluginRecord->deactivate(pluginRecord);
  isActive = false;
}

bool ClapInstance::startProcessing() {
  if (!isActive || isProcessing) return false;
  AudioThreadRole role(*this);
  // A plug-in without this function counts as started. If it has one and refuses, isProcessing
  // stays false and process returns an error.
  isProcessing =
      pluginRecord->startProcessing == nullptr || pluginRecord->startProcessing(pluginRecord);
  return isProcessing;
}

void ClapInstance::stopProcessing() {
  if (!isProcessing) return;
  AudioThreadRole role(*this);
  if (pluginRecord->stopProcessing != nullptr) pluginRecord->stopProcessing(pluginRecord);
  isProcessing = false;
}

// The minimum of 1 allows blocks of any length up to maxFrames. If only startProcessing fails, the
// plug-in stays active, and suspend must come before another resume.
bool ClapInstance::resume(double sampleRate, uint32_t maxFrames) {
  return activate(sampleRate, 1, maxFrames) && startProcessing();
}

void ClapInstance::suspend() {
  stopProcessing();
  deactivate();
}

// CLAP makes reset an audio-thread call on an active plug-in, hence the check and the role;
// processing need not have started.
void ClapInstance::reset() {
  if (!isActive || pluginRecord->reset == nullptr) return;
  AudioThreadRole role(*this);
  pluginRecord->reset(pluginRecord);
}

// inputs and outputs must hold at least inputChannelCount and outputChannelCount pointers, port
// after port. Only pointers are copied: the audio buffers already refer to inputPointers and
// outputPointers, so the plug-in works directly on the caller's samples.
clap::ProcessStatus ClapInstance::process(float* const* inputs, float* const* outputs,
                                          uint32_t frames, const ClapEventList& events,
                                          const clap::TransportEvent* transport) {
  if (!isProcessing) return clap::kProcessError;
  AudioThreadRole role(*this);
  // Drops the events the plug-in sent during the previous process or flush, so they must be read
  // before this call.
  outputList.clear();
  // This call carries any flush the plug-in asked for.
  flushRequested = false;
  for (uint32_t channel = 0; channel < inputChannelCount; ++channel)
    inputPointers[channel] = inputs[channel];
  for (uint32_t channel = 0; channel < outputChannelCount; ++channel)
    outputPointers[channel] = outputs[channel];
  const clap::Process block{steadyTime,
                            frames,
                            transport,
                            inputBuffers.data(),
                            outputBuffers.data(),
                            static_cast<uint32_t>(inputBuffers.size()),
                            static_cast<uint32_t>(outputBuffers.size()),
                            events.input(),
                            outputList.output()};
  const clap::ProcessStatus status = pluginRecord->process(pluginRecord, &block);
  // Advances whatever the status, so it counts the frames handed over since activation: after two
  // blocks of 512 the third starts at 1024.
  steadyTime += frames;
  return status;
}

uint32_t ClapInstance::paramCount() const {
  const auto* params = pluginExtension<clap::PluginParams>(clap::kExtParams);
  return params != nullptr ? params->count(pluginRecord) : 0;
}

// Empty when the plug-in has no params extension or rejects the index. The value and text queries
// below report failure the same way, which keeps a failed query apart from a real 0.0 or an empty
// text.
std::optional<clap::ParamInfo> ClapInstance::paramInfo(uint32_t index) const {
  const auto* params = pluginExtension<clap::PluginParams>(clap::kExtParams);
  clap::ParamInfo info{};
  if (params == nullptr || !params->getInfo(pluginRecord, index, &info)) return std::nullopt;
  info.name[sizeof(info.name) - 1] = '\0';
  info.module[sizeof(info.module) - 1] = '\0';
  return info;
}

std::optional<double> ClapInstance::paramValue(clap::Id paramId) const {
  const auto* params = pluginExtension<clap::PluginParams>(clap::kExtParams);
  double value = 0.0;
  if (params == nullptr || !params->getValue(pluginRecord, paramId, &value)) return std::nullopt;
  return value;
}

std::optional<std::string> ClapInstance::valueToText(clap::Id paramId, double value) const {
  const auto* params = pluginExtension<clap::PluginParams>(clap::kExtParams);
  char text[clap::kNameSize] = {};
  if (params == nullptr || !params->valueToText(pluginRecord, paramId, value, text, sizeof(text)))
    return std::nullopt;
  text[sizeof(text) - 1] = '\0';
  return std::string(text);
}

std::optional<double> ClapInstance::textToValue(clap::Id paramId, const std::string& text) const {
  const auto* params = pluginExtension<clap::PluginParams>(clap::kExtParams);
  double value = 0.0;
  if (params == nullptr || !params->textToValue(pluginRecord, paramId, text.c_str(), &value))
    return std::nullopt;
  return value;
}

// CLAP forbids a flush alongside process, so while processing this returns false and the changes
// have to travel with a block.
bool ClapInstance::flushParams(const ClapEventList& events) {
  const auto* params = pluginExtension<clap::PluginParams>(clap::kExtParams);
  if (params == nullptr || isProcessing) return false;
  outputList.clear();
  // Cleared before the plug-in is called, so that a request it makes during the flush stays raised
  // for a later idle.
  flushRequested = false;
  // CLAP expects flush on the audio thread when the plug-in is active and on the main thread when
  // it is not, so only this branch takes the role.
  if (isActive) {
    AudioThreadRole role(*this);
    params->flush(pluginRecord, events.input(), outputList.output());
  } else {
    params->flush(pluginRecord, events.input(), outputList.output());
  }
  return true;
}

// An empty optional means that the extension is missing or the save failed; a successful save that
// wrote nothing gives an empty vector instead.
std::optional<std::vector<uint8_t>> ClapInstance::saveState(ClapStreamShape shape) {
  const auto* state = pluginExtension<clap::PluginState>(clap::kExtState);
  if (state == nullptr) return std::nullopt;
  ClapMemoryOutputStream stream(shape);
  if (!state->save(pluginRecord, stream.stream())) return std::nullopt;
  return stream.bytes();
}

bool ClapInstance::loadState(std::span<const uint8_t> bytes, ClapStreamShape shape) {
  const auto* state = pluginExtension<clap::PluginState>(clap::kExtState);
  if (state == nullptr) return false;
  ClapMemoryInputStream stream(bytes, shape);
  return state->load(pluginRecord, stream.stream());
}

std::optional<uint32_t> ClapInstance::latency() const {
  const auto* reported = pluginExtension<clap::PluginLatency>(clap::kExtLatency);
  if (reported == nullptr) return std::nullopt;
  return reported->get(pluginRecord);
}

// To be called repeatedly from the main thread: it answers raised requests first and then gives
// timers and file descriptors their turn.
void ClapInstance::idle(std::chrono::milliseconds wait) {
  // The exchange clears the flag before the call, so a request made from within onMainThread is
  // kept for the next idle.
  if (callbackRequested.exchange(false) && pluginRecord->onMainThread != nullptr)
    pluginRecord->onMainThread(pluginRecord);
  // The list is empty because the flush is for the plug-in's sake, letting it hand over its own
  // changes. While processing, the flag is left for process to clear.
  if (flushRequested && !isProcessing) flushParams(noEvents);
  // A plug-in can register a timer or descriptor without offering the matching extension itself,
  // so both handlers check for null before calling back.
  loop.runOnce(
      wait,
      [this](clap::Id timerId) {
        const auto* timers = pluginExtension<clap::PluginTimerSupport>(clap::kExtTimerSupport);
        if (timers != nullptr) timers->onTimer(pluginRecord, timerId);
      },
      [this](int fd, uint32_t flags) {
        const auto* watcher = pluginExtension<clap::PluginPosixFdSupport>(clap::kExtPosixFdSupport);
        if (watcher != nullptr) watcher->onFd(pluginRecord, fd, flags);
      });
}
