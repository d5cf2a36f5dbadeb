#include "formats/vst2/sorvo_filter.h"

#include <cstdio>
#include <cstring>

#include "engine/editor_messages.h"
#include "formats/vst2/abi/aeff_editor.h"
#include "formats/vst2/abi/host_text.h"
#include "formats/vst2/abi/vendor_opcodes.h"
#include "params/parameter_ids.h"
#include "plugin/program_bank.h"

namespace {

constexpr VstInt32 kUniqueId = fourCharCode('q', 'T', '7', 'w');
// ppq position, tempo, bars and time signature.
constexpr VstInt32 kTimeRequestMask = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
constexpr char kEffectName[] = "Drovanelle";
constexpr char kVendorName[] = "Vandrek";

constexpr const char* kCanDoYes[] = {
    "plugAsChannelInsert", "plugAsSend",       "mixDryWet",
    "2in2out",             "1in1out",          "1in2out",
    "receiveVstEvents",    "receiveVstMidiEvent", "receiveVstTimeInfo",
};

bool isUserName(const char* name) { return std::strcmp(name, kUserProgramName) == 0; }

}  // namespace

static_assert(kTimeRequestMask == 0x2E00);

SorvoFilter::SorvoFilter(audioMasterCallback master, EditorFactory makeEditor)
    : AudioEffectX(master, PluginCore::programCount(), PluginCore::parameterCount()), core(*this) {
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(kUniqueId);
  canProcessReplacing(true);

  if (makeEditor) {
    editorView = makeEditor(*this);
    setEditor(editorView);
  }
}

void SorvoFilter::suspend() {}

void SorvoFilter::resume() {
  core.setSampleRate(getSampleRate());
  AudioEffectX::resume();
}

// Every change and MIDI message came between blocks, so the block carries
// none; the host time is asked for only when the engine needs it.
void SorvoFilter::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  PluginBlock block;
  block.inputs = inputs;
  block.outputs = outputs;
  block.frames = sampleFrames;
  block.time = this;
  core.process(block);
}

void SorvoFilter::setParameter(VstInt32 index, float value) {
  if (index >= kNumParams) {
    if (editorView) editorView->setParameter(index, value);
    return;
  }
  core.setParameter(index, value);
}

float SorvoFilter::getParameter(VstInt32 index) { return core.parameterValue(index); }

void SorvoFilter::setProgram(VstInt32 program) { core.selectProgram(program); }

// Hosts pass at most 24 bytes; the name keeps 23 characters and the terminator.
void SorvoFilter::setProgramName(char* name) { core.renameCurrentProgram(name); }

// The user programs' names are numbered, differently in the two operations.
void SorvoFilter::getProgramName(char* name) {
  const VstInt32 current = getProgram();
  const char* stored = core.programName(current);
  if (isUserName(stored))
    std::snprintf(name, kVstProgramNameBytes, "%s%ld", kUserProgramName,
                  static_cast<long>(current + 1));
  else
    copyHostText(name, stored, kVstProgramNameBytes);
}

bool SorvoFilter::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
  const char* stored = core.programName(index);
  if (stored == nullptr) return false;
  if (isUserName(stored))
    std::snprintf(text, kVstProgramNameBytes, "%s %ld", kUserProgramName,
                  static_cast<long>(index - 8));
  else
    copyHostText(text, stored, kVstProgramNameBytes);
  return true;
}

void SorvoFilter::getParameterLabel(VstInt32 index, char* label) {
  copyHostText(label, PluginCore::parameterLabel(index), kVstParamTextBytes);
}

void SorvoFilter::getParameterDisplay(VstInt32 index, char* text) {
  core.parameterDisplay(index, text, kVstParamTextBytes);
}

void SorvoFilter::getParameterName(VstInt32 index, char* text) {
  if (const char* name = PluginCore::parameterName(index))
    copyHostText(text, name, kVstParamTextBytes);
}

// The one thing of the block call this format leaves out: the events' frames
// within the block. Under VST 2.4 the effect ignores them, and each message is
// in force from the block's first sample, as a change between blocks.
VstInt32 SorvoFilter::processEvents(VstEvents* events) {
  // VstEvents declares two pointers; hosts allocate numEvents of them, so the
  // list is read through a pointer, not the declared array.
  VstEvent* const* list = events->events;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = list[i];
    if (event == nullptr || event->type != kVstMidiType) continue;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    core.handleMidi(static_cast<uint8_t>(midi->midiData[0]),
                    static_cast<uint8_t>(midi->midiData[1]),
                    static_cast<uint8_t>(midi->midiData[2]));
  }
  return 1;
}

bool SorvoFilter::getEffectName(char* name) {
  copyHostText(name, kEffectName, kVstEffectNameBytes);
  return true;
}

bool SorvoFilter::getVendorString(char* text) {
  copyHostText(text, kVendorName, kVstVendorStringBytes);
  return true;
}

bool SorvoFilter::getProductString(char* text) {
  copyHostText(text, kEffectName, kVstProductStringBytes);
  return true;
}

VstInt32 SorvoFilter::canDo(char* text) {
  for (const char* answer : kCanDoYes)
    if (std::strcmp(text, answer) == 0) return 1;
  return 0;
}

VstInt32 SorvoFilter::getPlugCategory() { return kPlugCategEffect; }

VstIntPtr SorvoFilter::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  if (index == kVendorContentScale && value == kVendorContentScaleValue && editorView)
    return editorView->setContentScale(opt) ? 1 : 0;
  if (index == kVendorEditorSnapshot && ptr && editorView)
    return editorView->writeSnapshot(static_cast<const char*>(ptr)) ? 1 : 0;
  if (index == kVendorOffscreenEditor) return editorView ? 1 : 0;
  if (index == kVendorDisplayTally) return reportDisplayTally(ptr);
  return 0;
}

VstIntPtr SorvoFilter::reportDisplayTally(void* ptr) const {
  auto* tally = static_cast<VendorDisplayTally*>(ptr);
  if (tally == nullptr || tally->byteSize < static_cast<int32_t>(sizeof(VendorDisplayTally))) return 0;
  tally->sweepStarts = displayCounts.sweepStarts.load(std::memory_order_relaxed);
  tally->tracePoints = displayCounts.tracePoints.load(std::memory_order_relaxed);
  tally->silenceNotices = displayCounts.silenceNotices.load(std::memory_order_relaxed);
  tally->clipLamps = displayCounts.clipLamps.load(std::memory_order_relaxed);
  return 1;
}

static_assert(std::atomic<int32_t>::is_always_lock_free);

void SorvoFilter::countDisplayMessage(int32_t index, float value) {
  // Single writer (the audio thread): a relaxed load and store, no
  // read-modify-write.
  const auto bump = [](std::atomic<int32_t>& count) {
    const int32_t now = count.load(std::memory_order_relaxed);
    if (now < INT32_MAX) count.store(now + 1, std::memory_order_relaxed);
  };
  switch (index) {
    case kTraceValue:
      bump(displayCounts.tracePoints);
      if (value > kMarkedTraceAbove) bump(displayCounts.sweepStarts);
      break;
    case kClearDisplay:
      bump(displayCounts.silenceNotices);
      break;
    case kLampClip:
      if (value > 0.0f) bump(displayCounts.clipLamps);
      break;
    default:
      break;
  }
}

void SorvoFilter::checkTempo() { core.checkTempo(); }

bool SorvoFilter::hostTime(PluginTime& time) {
  const VstTimeInfo* info = getTimeInfo(kTimeRequestMask);
  if (info == nullptr) return false;
  time.quarterNotes = info->ppqPos;
  time.tempo = info->tempo;
  time.barStartQuarterNotes = info->barStartPos;
  time.timeSigNumerator = info->timeSigNumerator;
  time.timeSigDenominator = info->timeSigDenominator;
  time.playing = (info->flags & kVstTransportPlaying) != 0;
  time.positionValid = (info->flags & kVstPpqPosValid) != 0;
  time.tempoValid = (info->flags & kVstTempoValid) != 0;
  time.barStartValid = (info->flags & kVstBarsValid) != 0;
  time.timeSignatureValid = (info->flags & kVstTimeSigValid) != 0;
  // The transport flag is part of every time record.
  time.playingValid = true;
  return true;
}

// Parameter indices reach the editor as its parameter changes, display
// messages as its messages; only the latter are counted.
void SorvoFilter::editorMessage(int32_t index, float value) {
  countDisplayMessage(index, value);
  if (editorView) editorView->setParameter(index, value);
}

void SorvoFilter::parameterChangedByEffect(int32_t index, float value) {
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}
