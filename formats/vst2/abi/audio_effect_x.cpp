/*
 * Puts a C++ object behind the C function pointers a VST 2.4 host calls. The constructor fills the
 * AEffect record with trampolines and a back pointer; a call that needs the object recovers it
 * through fromAeffect, and dispatcher spreads the opcodes over virtual methods. The defaults here
 * are neutral, so a derived class overrides what it supports. Calls the other way go through
 * callHost, which passes the same record so that the host can tell which effect is speaking. The
 * object must come from new, because effClose deletes it.
 */
#include "formats/vst2/abi/audio_effect_x.h"

#include <climits>
#include <cstring>

#include "formats/vst2/abi/aeff_editor.h"
#include "formats/vst2/abi/host_text.h"

namespace {

// The C entry points only recover the object and forward; a record that is not
// ours gets a neutral answer.
VstIntPtr dispatchTrampoline(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                             void* ptr, float opt) {
  AudioEffectX* effect = AudioEffectX::fromAeffect(e);
  return effect ? effect->dispatcher(opcode, index, value, ptr, opt) : 0;
}

void processTrampoline(AEffect*, float**, float**, VstInt32) {
  // The accumulating entry is deprecated; it leaves the outputs untouched.
}

// A block with a null channel list is dropped, and the outputs keep what they held.
void processReplacingTrampoline(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
  AudioEffectX* effect = AudioEffectX::fromAeffect(e);
  if (effect && inputs && outputs) effect->processReplacing(inputs, outputs, frames);
}

void setParameterTrampoline(AEffect* e, VstInt32 index, float value) {
  if (AudioEffectX* effect = AudioEffectX::fromAeffect(e)) effect->setParameter(index, value);
}

float getParameterTrampoline(AEffect* e, VstInt32 index) {
  AudioEffectX* effect = AudioEffectX::fromAeffect(e);
  return effect ? effect->getParameter(index) : 0.0f;
}

// VstIntPtr is 64 bits wide and a plain cast keeps just the low half: 4294967296 would turn into 0
// and select program 0. The dispatcher ignores such values instead.
bool fitsInt32(VstIntPtr value) { return value >= INT32_MIN && value <= INT32_MAX; }

}  // namespace

// cEffect starts zeroed, so flags, initialDelay and processDoubleReplacing stay 0 or null unless
// something sets them. The channel counts and the ID are defaults that a derived constructor
// replaces through the setters.
AudioEffectX::AudioEffectX(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params) {
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = dispatchTrampoline;
  cEffect.process = processTrampoline;
  cEffect.setParameter = setParameterTrampoline;
  cEffect.getParameter = getParameterTrampoline;
  cEffect.numPrograms = programs;
  cEffect.numParams = params;
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.ioRatio = 1.0f;
  // Stored as an AudioEffectX pointer, the very type fromAeffect casts back to. A pointer to a
  // derived class could differ in address, and the round trip through void* would not correct it.
  cEffect.object = this;
  cEffect.uniqueID = fourCharCode('N', 'o', 'E', 'f');
  cEffect.version = 1;
  cEffect.processReplacing = processReplacingTrampoline;
}

// Runs after the derived class's destructor, so an editor must not reach into derived state while
// it is being deleted.
AudioEffectX::~AudioEffectX() {
  delete editor;
  cEffect.magic = 0;
  cEffect.object = nullptr;
}

AudioEffectX* AudioEffectX::fromAeffect(AEffect* effect) {
  // The magic is compared before object is read, since object has no known meaning in a foreign
  // record.
  if (effect == nullptr || effect->magic != kEffectMagic) return nullptr;
  return static_cast<AudioEffectX*>(effect->object);
}

void AudioEffectX::setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
void AudioEffectX::setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
void AudioEffectX::setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }

void AudioEffectX::canProcessReplacing(bool state) {
  if (state)
    cEffect.flags |= effFlagsCanReplacing;
  else
    cEffect.flags &= ~effFlagsCanReplacing;
}

// Pointer and flag change together: the host goes by the flag, the dispatcher by the pointer.
void AudioEffectX::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  if (editor)
    cEffect.flags |= effFlagsHasEditor;
  else
    cEffect.flags &= ~effFlagsHasEditor;
}

void AudioEffectX::resume() {
  // canDo takes a writable char pointer, so the question is a local array and not a literal. With
  // the base canDo, which answers 0, the host is not asked for MIDI.
  char midiInput[] = "receiveVstMidiEvent";
  if (canDo(midiInput) == 1) callHost(audioMasterWantMidi, 0, 1);
}

void AudioEffectX::processReplacing(float**, float**, VstInt32) {}
VstInt32 AudioEffectX::processEvents(VstEvents*) { return 0; }
void AudioEffectX::setParameter(VstInt32, float) {}
float AudioEffectX::getParameter(VstInt32) { return 0.0f; }

// An index outside 0..numPrograms-1 leaves the current program as it was.
void AudioEffectX::setProgram(VstInt32 program) {
  if (program >= 0 && program < numPrograms) curProgram.store(program, std::memory_order_relaxed);
}

void AudioEffectX::setProgramName(char*) {}
void AudioEffectX::getProgramName(char* name) { copyHostText(name, "", kVstProgramNameBytes); }
bool AudioEffectX::getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
void AudioEffectX::getParameterLabel(VstInt32, char*) {}
void AudioEffectX::getParameterDisplay(VstInt32, char*) {}
void AudioEffectX::getParameterName(VstInt32, char*) {}

bool AudioEffectX::canParameterBeAutomated(VstInt32 index) {
  return index >= 0 && index < numParams;
}

bool AudioEffectX::getEffectName(char*) { return false; }
bool AudioEffectX::getVendorString(char*) { return false; }
bool AudioEffectX::getProductString(char*) { return false; }
VstInt32 AudioEffectX::canDo(char*) { return 0; }
VstIntPtr AudioEffectX::vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }

// The host returns the record's address as an integer. Without a host callback callHost gives 0,
// which becomes the null that callers must check for.
VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
  return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

// The value is set first, so a host that calls getParameter from inside the notification already
// reads the new one.
void AudioEffectX::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }
bool AudioEffectX::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }
bool AudioEffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }
bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
  return callHost(audioMasterSizeWindow, width, height) != 0;
}

VstIntPtr AudioEffectX::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
  return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effOpen:
      return 0;
    case effClose:
      // Nothing may touch a member after this line; the answer is a constant for that reason.
      delete this;
      return 1;
    case effSetProgram:
      if (fitsInt32(value)) setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (text) setProgramName(text);
      return 0;
    case effGetProgramName:
      if (text) getProgramName(text);
      return 0;
    case effGetParamLabel:
      if (text) getParameterLabel(index, text);
      return 0;
    case effGetParamDisplay:
      if (text) getParameterDisplay(index, text);
      return 0;
    case effGetParamName:
      if (text) getParameterName(index, text);
      return 0;
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      if (fitsInt32(value)) setBlockSize(static_cast<VstInt32>(value));
      return 0;
    case effMainsChanged:
      if (value)
        resume();
      else
        suspend();
      return 0;
    case effEditGetRect:
      // The editor's bool reaches the host as 1 or 0.
      return (editor && ptr) ? editor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen:
      return editor ? editor->open(ptr) : 0;
    case effEditClose:
      if (editor) editor->close();
      return 0;
    case effEditIdle:
      if (editor) editor->idle();
      return 0;
    case effIdentify:
      return kIdentifyAnswer;
    case effProcessEvents:
      return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    // Here value carries the category and index the program, the reverse of what effSetProgram
    // suggests, where value is the program.
    case effGetProgramNameIndexed:
      return (text && fitsInt32(value) &&
              getProgramNameIndexed(static_cast<VstInt32>(value), index, text))
                 ? 1
                 : 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effGetEffectName:
      return (text && getEffectName(text)) ? 1 : 0;
    case effGetVendorString:
      return (text && getVendorString(text)) ? 1 : 0;
    case effGetProductString:
      return (text && getProductString(text)) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effVendorSpecific:
      // ptr is passed on unchecked, as its meaning depends on index; an override tests it for null
      // itself.
      return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
      return text ? canDo(text) : 0;
    case effGetVstVersion:
      return kVstVersion;
    // Opcodes without a case, such as effGetChunk or effSetBypass, get 0, which hosts take as not
    // supported.
    default:
      return 0;
  }
}
