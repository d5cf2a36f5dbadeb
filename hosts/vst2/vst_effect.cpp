/*
 * Carries out the format-free effect calls as dispatcher opcodes and function-pointer calls on one
 * VstInstance. The constructor throws unless an effect was created, then registers this object as
 * the source of time answers. For a block, the transport record and the MIDI events are handed
 * over before process; the record is only converted when the effect calls back for the time. Texts
 * pass through readText, which stops on an overfull buffer.
 */
#include "hosts/vst2/vst_effect.h"

#include "formats/vst2/abi/vendor_opcodes.h"
#include "hosts/effect/effect_host_error.h"
#include "hosts/vst2/vst_offscreen_editor.h"
#include "hosts/vst2/vst_plugin_report.h"
#include "hosts/vst2/vst_time_info.h"

namespace {

constexpr std::size_t kTextBufferBytes = 1024;

HostProfile toolProfile(const HostSetup& setup) {
  HostProfile profile;
  profile.vendor = "Vandrek";
  profile.product = "drovanelle command-line host";
  profile.vendorVersion = 1000;
  // The tool renders files, never to a sound card, and keeps no automation.
  profile.processLevel = 4;
  profile.automationState = 1;
  // Every plug-in gets the MIDI file's events; nothing to switch on.
  profile.deliversMidi = true;
  // "sendVstTimeInfo" joins one list or the other, so without host time the effect gets a plain
  // refusal (-1) instead of the 0 for unknown texts.
  profile.canDo = {"sendVstEvents", "sendVstMidiEvent", "supplyIdle"};
  (setup.hostTime ? profile.canDo : profile.cannotDo).push_back("sendVstTimeInfo");
  // These answer the effect's queries while it is being created; activate replaces them later.
  profile.sampleRate = static_cast<float>(setup.sampleRate);
  profile.blockSize = setup.blockSize;
  return profile;
}

}  // namespace

VstEffect::VstEffect(const std::string& path, const HostSetup& setup)
    : sampleRate(setup.sampleRate),
      module(path, VstModule::Unload::kNever),
      instance(module, toolProfile(setup)) {
  if (!instance.created()) throw EffectHostError(instance.creationProblem());
  instance.answerTimeFrom(this);
}

// The module stays loaded: plug-ins may leave exit handlers or GUI libraries
// behind that would run against unmapped code after dlclose.
VstEffect::~VstEffect() = default;

VstIntPtr VstEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt) const {
  return instance.dispatch(opcode, index, value, ptr, opt);
}

// The buffer starts as zeros, so extent() reaches 1024 only when the last byte was written with
// something else. A text of 1023 bytes and its terminator gives 1023 and passes; 1024 nonzero
// bytes throw, because the effect may have written past the end as well.
std::pair<std::string, VstIntPtr> VstEffect::readText(VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value) const {
  const WrittenText read = instance.readText(opcode, index, value, kTextBufferBytes, '\0');
  if (read.extent() == kTextBufferBytes) {
    throw EffectHostError("the plug-in wrote a text of more than " +
                    std::to_string(kTextBufferBytes - 1) + " bytes (opcode " +
                    std::to_string(opcode) + ", index " + std::to_string(index) +
                    "); it is not safe to go on");
  }
  return {read.text(), read.answer};
}

std::string VstEffect::parameterName(int index) const { return readText(effGetParamName, index).first; }

std::string VstEffect::parameterDisplay(int index) const {
  return readText(effGetParamDisplay, index).first;
}

float VstEffect::parameterValue(int index) const {
  // VstInstance calls the function pointer unchecked, so an effect without one is caught here and
  // reads as 0.
  return record().getParameter != nullptr ? instance.getParameter(index) : 0.0f;
}

void VstEffect::setParameterValue(int index, float value) {
  if (record().setParameter != nullptr) instance.setParameter(index, value);
}

std::optional<float> VstEffect::parameterValueOfText(int index, const std::string& text) {
  // The dispatcher takes a mutable pointer, so the effect gets a copy and the caller's text stays
  // untouched.
  std::string writable = text;
  if (dispatch(effString2Parameter, index, 0, writable.data()) == 0) return std::nullopt;
  return parameterValue(index);
}

std::string VstEffect::programName(int index) const {
  // Category -1: all programs, whatever categories the plug-in may keep.
  return readText(effGetProgramNameIndexed, index, -1).first;
}

int VstEffect::currentProgram() const { return static_cast<int>(dispatch(effGetProgram)); }

// The program number travels in the value argument, not in index, and the change is bracketed by
// the begin and end calls.
void VstEffect::selectProgram(int index) {
  dispatch(effBeginSetProgram);
  dispatch(effSetProgram, 0, index);
  dispatch(effEndSetProgram);
}

void VstEffect::activate(double rate, int blockSize) {
  // Stored before prepare, since the effect may ask for the time while it is being switched on and
  // timeAnswer converts with this rate.
  sampleRate = rate;
  instance.prepare(static_cast<float>(rate), blockSize);
}

void VstEffect::deactivate() { dispatch(effMainsChanged, 0, 0); }

void VstEffect::startProcessing() { dispatch(effStartProcess); }

void VstEffect::stopProcessing() { dispatch(effStopProcess); }

void VstEffect::setTransport(const TransportRecord* record) { transport = record; }

// Runs inside the effect's callback. The answer is a member, so the pointer outlives this call,
// but the next request overwrites it. Without a transport record the effect gets null.
const VstTimeInfo* VstEffect::timeAnswer() {
  if (transport == nullptr) return nullptr;
  timeInfo = vstTimeInfoOf(*transport, sampleRate);
  return &timeInfo;
}

void VstEffect::sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) {
  if (events.empty()) return;
  // Sized before the loop because midiList keeps pointers to these elements; growing the vector
  // while filling it would leave earlier pointers dangling. Being members, the messages also
  // remain in place for the process call that follows.
  midiEvents.resize(events.size());
  midiList.clear();
  for (std::size_t i = 0; i < events.size(); ++i) {
    VstMidiEvent& message = midiEvents[i];
    message = VstMidiEvent{};
    message.type = kVstMidiType;
    message.byteSize = sizeof(VstMidiEvent);
    // Frames are absolute in the events and relative to the block in the message: frame 1000 in a
    // block starting at 960 becomes 40.
    message.deltaFrames = static_cast<VstInt32>(events[i].frame - blockStart);
    // Rendering a file is not a live performance.
    message.flags = 0;
    for (int b = 0; b < events[i].size; ++b) {
      message.midiData[b] = static_cast<char>(events[i].bytes[static_cast<std::size_t>(b)]);
    }
    midiList.add(reinterpret_cast<VstEvent*>(&message));
  }
  dispatch(effProcessEvents, 0, 0, midiList.events());
}

void VstEffect::process(float** inputs, float** outputs, int frames) {
  instance.process(inputs, outputs, static_cast<VstInt32>(frames));
}

std::string VstEffect::processingProblem() const {
  // Both the flag and the pointer are required, as process calls processReplacing without a check
  // of its own.
  if ((record().flags & effFlagsCanReplacing) == 0 || record().processReplacing == nullptr) {
    return path() + " offers no replacing processing, which drovanelle needs";
  }
  return {};
}

PluginReport VstEffect::report() const { return readPluginReport(*this); }

std::optional<SweepTally> VstEffect::sweepTally() const {
  VendorDisplayTally tally{};
  tally.byteSize = sizeof tally;
  // Effects that don't know this vendor call normally answer 0; anything but 1 counts as no tally,
  // and the record is then ignored.
  if (dispatch(effVendorSpecific, kVendorDisplayTally, 0, &tally) != 1) return std::nullopt;
  return SweepTally{tally.sweepStarts, tally.tracePoints, tally.silenceNotices, tally.clipLamps};
}

std::unique_ptr<OffscreenEditor> VstEffect::openOffscreenEditor(double rate, double scale) {
  return std::make_unique<VstOffscreenEditor>(*this, rate, scale);
}
