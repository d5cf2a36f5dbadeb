/*
 * Functions with the C signatures of the plug-in and extension records turn a host's call into one
 * on the effect, which effectOf finds from the plug-in record. Where an effect method takes a
 * reference to something the host supplies, the pointer is tested for null first. Fixed answers,
 * such as the port layout and the latency, are given on the spot. clapPluginRecord ties the
 * life-cycle functions to one effect, while the extension tables are constants shared between
 * instances and hold no state of their own. A host obtains a table through getExtension, which
 * leaves the choice to the effect; clapExtension looks one up by ID.
 */
#include "formats/clap/clap_extensions.h"

#include <cstring>

#include "formats/clap/abi/latency.h"
#include "formats/clap/abi/ports.h"
#include "formats/clap/abi/render.h"
#include "formats/clap/sorvo_filter_clap.h"

namespace {

SorvoFilterClap& effectOf(const clap::Plugin* plugin) { return SorvoFilterClap::of(plugin); }

// ---- Plug-in record ----

bool init(const clap::Plugin* plugin) { return effectOf(plugin).init(); }
// Frees the effect that createPlugin allocated with new. The thread check has to come first, as it
// still uses the object.
void destroy(const clap::Plugin* plugin) {
  effectOf(plugin).expectMainThread("destroy");
  delete &effectOf(plugin);
}
// Only the sample rate reaches the effect; the host's smallest and largest block sizes are
// ignored.
bool activate(const clap::Plugin* plugin, double sampleRate, uint32_t, uint32_t) {
  return effectOf(plugin).activate(sampleRate);
}
void deactivate(const clap::Plugin* plugin) { effectOf(plugin).deactivate(); }
// Nothing is prepared here, so after the thread check the answer is a plain yes.
bool startProcessing(const clap::Plugin* plugin) {
  effectOf(plugin).expectAudioThread("start_processing");
  return true;
}
void stopProcessing(const clap::Plugin* plugin) { effectOf(plugin).expectAudioThread("stop_processing"); }
// The VST 2.4 build keeps its signal state across suspend and resume too;
// the engine offers no clearing short of a new setting.
void reset(const clap::Plugin* plugin) { effectOf(plugin).expectAudioThread("reset"); }
clap::ProcessStatus process(const clap::Plugin* plugin, const clap::Process* block) {
  // Without a block there is nothing to refer to, and the error status makes the host drop the
  // output.
  if (block == nullptr) return clap::kProcessError;
  return effectOf(plugin).process(*block);
}
// Asks the effect instead of calling clapExtension directly, because that table leaves out
// kClapGui.
const void* getExtension(const clap::Plugin* plugin, const char* id) {
  return effectOf(plugin).extension(id);
}
void onMainThread(const clap::Plugin*) {}

// ---- Ports: one stereo main input and output, which may share buffers ----

constexpr clap::Id kMainPort = 0;

// The unnamed flag selects inputs or outputs; the count is one either way, so audioPort accepts
// index 0 for both.
uint32_t audioPortCount(const clap::Plugin* plugin, bool) {
  effectOf(plugin).expectMainThread("audio-ports count");
  return 1;
}
bool audioPort(const clap::Plugin* plugin, uint32_t index, bool isInput, clap::AudioPortInfo* info) {
  effectOf(plugin).expectMainThread("audio-ports get");
  if (index != 0 || info == nullptr) return false;
  *info = clap::AudioPortInfo{};
  info->id = kMainPort;
  std::strcpy(info->name, isInput ? "Main In" : "Main Out");
  info->flags = clap::kAudioPortIsMain;
  info->channelCount = 2;
  info->portType = clap::kPortStereo;
  // The pair is named by the ID of the port in the other direction. Input and output both use
  // kMainPort, so one value serves for the two.
  info->inPlacePair = kMainPort;
  return true;
}
constexpr clap::PluginAudioPorts kAudioPorts{&audioPortCount, &audioPort};

uint32_t notePortCount(const clap::Plugin* plugin, bool isInput) {
  effectOf(plugin).expectMainThread("note-ports count");
  return isInput ? 1 : 0;
}
// Only the input direction has a port, in step with notePortCount: index 0 with isInput false is
// refused.
bool notePort(const clap::Plugin* plugin, uint32_t index, bool isInput, clap::NotePortInfo* info) {
  effectOf(plugin).expectMainThread("note-ports get");
  if (index != 0 || !isInput || info == nullptr) return false;
  *info = clap::NotePortInfo{};
  info->id = 0;
  // The host may send notes as CLAP events or as raw MIDI; the next line asks for MIDI when it can
  // choose.
  info->supportedDialects = clap::kNoteDialectClap | clap::kNoteDialectMidi;
  info->preferredDialect = clap::kNoteDialectMidi;
  std::strcpy(info->name, "MIDI In");
  return true;
}
constexpr clap::PluginNotePorts kNotePorts{&notePortCount, &notePort};

// ---- Parameters ----

uint32_t paramCount(const clap::Plugin* plugin) {
  effectOf(plugin).expectMainThread("params count");
  return static_cast<uint32_t>(PluginCore::parameterCount());
}
bool paramInfo(const clap::Plugin* plugin, uint32_t index, clap::ParamInfo* info) {
  return info != nullptr && effectOf(plugin).parameterInfo(index, *info);
}
bool paramValue(const clap::Plugin* plugin, clap::Id id, double* value) {
  return value != nullptr && effectOf(plugin).parameterValue(id, *value);
}
bool valueToText(const clap::Plugin* plugin, clap::Id id, double value, char* text,
                 uint32_t capacity) {
  return effectOf(plugin).valueToText(id, value, text, capacity);
}
bool textToValue(const clap::Plugin* plugin, clap::Id id, const char* text, double* value) {
  return value != nullptr && effectOf(plugin).textToValue(id, text, *value);
}
// Carries parameter events in both directions when the host has no process call to attach them to.
void flush(const clap::Plugin* plugin, const clap::InputEvents* in, const clap::OutputEvents* out) {
  effectOf(plugin).flush(in, out);
}
constexpr clap::PluginParams kParams{&paramCount, &paramInfo,   &paramValue,
                                     &valueToText, &textToValue, &flush};

// ---- State, latency, render, presets, display tally ----

bool saveState(const clap::Plugin* plugin, const clap::OutputStream* stream) {
  return stream != nullptr && effectOf(plugin).saveState(*stream);
}
bool loadState(const clap::Plugin* plugin, const clap::InputStream* stream) {
  return stream != nullptr && effectOf(plugin).loadState(*stream);
}
constexpr clap::PluginState kState{&saveState, &loadState};

// Zero tells the host that it has no delay to compensate.
uint32_t latency(const clap::Plugin* plugin) {
  effectOf(plugin).expectMainThread("latency get");
  return 0;
}
constexpr clap::PluginLatency kLatency{&latency};

// Offline and real-time renders run the same code.
bool hasHardRealtimeRequirement(const clap::Plugin* plugin) {
  effectOf(plugin).expectMainThread("render has_hard_realtime_requirement");
  return false;
}
bool setRenderMode(const clap::Plugin* plugin, clap::RenderMode) {
  effectOf(plugin).expectMainThread("render set");
  return true;
}
constexpr clap::PluginRender kRender{&hasHardRealtimeRequirement, &setRenderMode};

// For presets listed by this module's discovery factory, key is one of the load keys "0" to "7"
// that providerMetadata handed out.
bool loadPreset(const clap::Plugin* plugin, uint32_t kind, const char* location, const char* key) {
  return effectOf(plugin).loadPreset(kind, location, key);
}
constexpr clap::PluginPresetLoad kPresetLoad{&loadPreset};

void readTally(const clap::Plugin* plugin, clap::DisplayTally* tally) {
  if (tally != nullptr) effectOf(plugin).readTally(*tally);
}
constexpr clap::PluginDisplayTally kDisplayTally{&readTally};

void onTimer(const clap::Plugin* plugin, clap::Id timerId) { effectOf(plugin).onTimer(timerId); }
constexpr clap::PluginTimerSupport kTimerSupport{&onTimer};

// The event flags are dropped, so the effect learns which descriptor woke it but not why.
void onFd(const clap::Plugin* plugin, int fd, uint32_t) { effectOf(plugin).onFd(fd); }
constexpr clap::PluginPosixFdSupport kPosixFdSupport{&onFd};

// ---- Editor ----

bool guiApiSupported(const clap::Plugin*, const char* api, bool isFloating) {
  // The null test must stay ahead of strcmp, which needs a real string. A floating window is
  // refused even for X11.
  return api != nullptr && std::strcmp(api, clap::kWindowApiX11) == 0 && !isFloating;
}
// Must name a combination that guiApiSupported accepts: X11, embedded.
bool guiPreferredApi(const clap::Plugin*, const char** api, bool* isFloating) {
  if (api == nullptr || isFloating == nullptr) return false;
  *api = clap::kWindowApiX11;
  *isFloating = false;
  return true;
}
bool guiCreate(const clap::Plugin* plugin, const char* api, bool isFloating) {
  return effectOf(plugin).createEditor(api, isFloating);
}
void guiDestroy(const clap::Plugin* plugin) { effectOf(plugin).destroyEditor(); }
bool guiSetScale(const clap::Plugin* plugin, double scale) {
  // Written as a negation so that NaN is refused too, since any comparison with NaN is false: 1.5
  // passes, while 0, -1 and NaN do not.
  if (!(scale > 0.0)) return false;
  effectOf(plugin).setHostScale(scale);
  return true;
}
bool guiSize(const clap::Plugin* plugin, uint32_t* width, uint32_t* height) {
  return width != nullptr && height != nullptr && effectOf(plugin).editorSize(*width, *height);
}
// Goes together with guiSetSize, which accepts no size but the present one.
bool guiCanResize(const clap::Plugin* plugin) {
  effectOf(plugin).expectMainThread("gui can_resize");
  return false;
}
bool guiResizeHints(const clap::Plugin*, clap::GuiResizeHints*) { return false; }
// The one size there is at the editor's scale.
bool guiAdjustSize(const clap::Plugin* plugin, uint32_t* width, uint32_t* height) {
  return guiSize(plugin, width, height);
}
// Resizes nothing; it only confirms a size that is already in force. With an editor of 800 by 600,
// a request for 800 by 600 succeeds and 801 by 600 fails. If editorSize fails, the && stops there
// and the zeros above are never compared.
bool guiSetSize(const clap::Plugin* plugin, uint32_t width, uint32_t height) {
  uint32_t fixedWidth = 0;
  uint32_t fixedHeight = 0;
  return effectOf(plugin).editorSize(fixedWidth, fixedHeight) && width == fixedWidth &&
         height == fixedHeight;
}
bool guiSetParent(const clap::Plugin* plugin, const clap::Window* window) {
  return window != nullptr && effectOf(plugin).embedEditor(*window);
}
// An embedded editor has no window of its own to place or name.
bool guiSetTransient(const clap::Plugin*, const clap::Window*) { return false; }
void guiSuggestTitle(const clap::Plugin*, const char*) {}
// The editor's window is a child of the host's, shown and hidden with it.
bool guiShow(const clap::Plugin* plugin) {
  effectOf(plugin).expectMainThread("gui show");
  return true;
}
bool guiHide(const clap::Plugin* plugin) {
  effectOf(plugin).expectMainThread("gui hide");
  return true;
}

}  // namespace

// The order must match the record's fields. Several functions share a signature, such as guiShow
// and guiHide or guiSize and guiAdjustSize, so swapping them would still compile. The extern
// declaration in the header gives this const its external linkage.
const clap::PluginGui kClapGui{&guiApiSupported, &guiPreferredApi, &guiCreate,    &guiDestroy,
                               &guiSetScale,     &guiSize,         &guiCanResize, &guiResizeHints,
                               &guiAdjustSize,   &guiSetSize,      &guiSetParent, &guiSetTransient,
                               &guiSuggestTitle, &guiShow,         &guiHide};

// The effect pointer becomes the plug-in's data, from which effectOf recovers it on later calls.
// The descriptor is kept by address and so must outlive the record. Order matters here as well:
// destroy, deactivate, stopProcessing and reset share one signature.
clap::Plugin clapPluginRecord(const clap::PluginDescriptor& descriptor, SorvoFilterClap* effect) {
  return {&descriptor, effect,   &init,    &destroy,      &activate,     &deactivate,
          &startProcessing,    &stopProcessing, &reset, &process, &getExtension, &onMainThread};
}

// The ID is compared by content and must not be null.
const void* clapExtension(const char* id) {
  // The table is rebuilt on the stack for each call, but its entries point to constants with
  // static storage, so the returned pointer stays valid afterwards. Two IDs may share a record, as
  // the two preset-load ones do.
  const struct {
    const char* id;
    const void* extension;
  } table[] = {
      {clap::kExtAudioPorts, &kAudioPorts},
      {clap::kExtNotePorts, &kNotePorts},
      {clap::kExtParams, &kParams},
      {clap::kExtState, &kState},
      {clap::kExtLatency, &kLatency},
      {clap::kExtRender, &kRender},
      {clap::kExtPresetLoad, &kPresetLoad},
      {clap::kExtPresetLoadCompat, &kPresetLoad},
      {clap::kExtTimerSupport, &kTimerSupport},
      {clap::kExtPosixFdSupport, &kPosixFdSupport},
      {clap::kExtDisplayTally, &kDisplayTally},
  };
  for (const auto& entry : table)
    if (std::strcmp(entry.id, id) == 0) return entry.extension;
  return nullptr;
}
