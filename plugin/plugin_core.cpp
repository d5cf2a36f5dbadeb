/*
 * Routes parameter, program, state and block calls between a format's adapter and the engine.
 * Selecting a program, restoring a state and the timed changes of a block all go through
 * setParameter, which updates the engine, then the current program's record, then tells the
 * output. The engine and the records are two separate stores of values, and they may differ where
 * linking moved a parameter. While a block runs, the engine can call back here for the host time,
 * which blockTime makes available.
 */
#include "plugin/plugin_core.h"

#include <cstring>

#include "params/factory_programs.h"
#include "params/parameter_catalogue.h"
#include "params/stored_values.h"

namespace {

// The changes and MIDI messages of a block after those due before it, merged
// by frame, the changes first at the same frame.
class TimedEvents final : public BlockEvents {
 public:
  TimedEvents(PluginCore& receiver, std::span<const ParameterChange> changeList,
              std::span<const TimedMidiMessage> midiList)
      : core(receiver), changes(changeList), midi(midiList) {}

  // Looks at the next event without consuming it; frame stays unwritten when both lists are used
  // up.
  bool pending(int32_t& frame) const override {
    if (changeIsNext()) {
      frame = changes[nextChange].frame;
      return true;
    }
    if (nextMidi == midi.size()) return false;
    frame = midi[nextMidi].frame;
    return true;
  }

  // Needs a pending event: with both lists used up it would read past the end of midi. A change
  // goes through the core's setParameter, so in mid-block it takes the same path as one between
  // blocks.
  void applyNext() override {
    if (changeIsNext()) {
      const ParameterChange& change = changes[nextChange++];
      core.setParameter(change.index, change.value);
      return;
    }
    const TimedMidiMessage& m = midi[nextMidi++];
    core.handleMidi(m.status, m.data1, m.data2);
  }

 private:
  // Both lists are in frame order, so comparing their heads is enough to merge them. The <= lets a
  // change win a tie: with both heads at frame 64 the change goes first, with the message at 63
  // the message does.
  bool changeIsNext() const {
    if (nextChange == changes.size()) return false;
    return nextMidi == midi.size() || changes[nextChange].frame <= midi[nextMidi].frame;
  }

  PluginCore& core;
  std::span<const ParameterChange> changes;
  std::span<const TimedMidiMessage> midi;
  std::size_t nextChange = 0;
  std::size_t nextMidi = 0;
};

}  // namespace

PluginCore::PluginCore(PluginOutput& pluginOutput) : output(pluginOutput), engine(*this) {
  // The records must be filled before selectProgram reads the start-up one. Applying it already
  // calls output.editorMessage, so the output must be usable when the core is constructed.
  for (int32_t i = 0; i < kNumPrograms; ++i) programs[i].getProgData(i);
  selectProgram(kStartupProgram);
}

// The leading :: reaches the catalogue's free function; without it the member would call itself.
const char* PluginCore::parameterName(int32_t index) { return ::parameterName(index); }
const char* PluginCore::parameterLabel(int32_t index) { return ::parameterLabel(index); }
int32_t PluginCore::parameterSteps(int32_t index) { return parameterPositions(index); }

float PluginCore::parameterDefault(int32_t index) {
  // Taken from the factory table, not from the start-up program's record, which edits change.
  return isParameterIndex(index) ? fProgramValues[kUserProgramRow][index] : 0.0f;
}

float PluginCore::parameterValue(int32_t index) const { return ::parameterValue(engine, index); }

bool PluginCore::parameterDisplay(int32_t index, char* text, std::size_t capacity) const {
  return formatParameterDisplay(engine, index, text, capacity);
}

std::optional<float> PluginCore::parameterValueOfText(int32_t index, const char* text) const {
  return ::parameterValueOfText(engine, index, text);
}

void PluginCore::setParameter(int32_t index, float value) {
  if (!isParameterIndex(index)) return;
  applyParameter(engine, index, value, *this);
  // The record takes the value as given and for this index only. Parameters the engine moved along
  // with it arrive in linkedParameterChanged, which leaves the records alone.
  programs[current.load()].fValues[index] = value;
  output.editorMessage(index, value);
}

void PluginCore::selectProgram(int32_t program) {
  if (program < 0 || program >= kNumPrograms) return;
  // Set before the loop, because setParameter writes into the current program's record. Each value
  // thus goes back to where it was read; set afterwards, the loop would overwrite the previous
  // program's record.
  current = program;
  for (int32_t i = 0; i < kNumParams; ++i) setParameter(i, programs[program].fValues[i]);
}

const char* PluginCore::programName(int32_t program) const {
  return (program >= 0 && program < kNumPrograms) ? programs[program].cName : nullptr;
}

void PluginCore::renameCurrentProgram(const char* name) {
  char* target = programs[current.load()].cName;
  std::size_t length = 0;
  while (length + 1 < kProgramNameBytes && name[length] != '\0') ++length;
  std::memcpy(target, name, length);
  target[length] = '\0';
}

PluginStateBlob PluginCore::saveState() const {
  PluginSetting setting{};
  // The engine's values are saved beside the current program's record, since linking can make the
  // two differ.
  for (int32_t i = 0; i < kNumParams; ++i) setting.values[i] = parameterValue(i);
  setting.program = current.load();
  setting.editorScale = scale.load();
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    std::memcpy(setting.programs[p].name, programs[p].cName, kProgramNameBytes);
    for (int32_t i = 0; i < kNumParams; ++i) setting.programs[p].values[i] = programs[p].fValues[i];
  }
  return encodeSetting(setting);
}

StateRefusal PluginCore::restoreState(std::span<const uint8_t> blob) {
  PluginSetting setting;
  const StateRefusal refusal = decodeSetting(blob, setting);
  if (refusal != StateRefusal::kAccepted) return refusal;
  // The values the engine held are consistent among themselves, so linking
  // leaves them as they are. Applying them writes them into the current
  // program's record, which the saved records then replace: a record keeps
  // its own values where linking had moved the engine's.
  current = setting.program;
  for (int32_t i = 0; i < kNumParams; ++i) setParameter(i, setting.values[i]);
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    std::memcpy(programs[p].cName, setting.programs[p].name, kProgramNameBytes);
    for (int32_t i = 0; i < kNumParams; ++i) programs[p].fValues[i] = setting.programs[p].values[i];
  }
  scale = setting.editorScale;
  return StateRefusal::kAccepted;
}

void PluginCore::processWithEvents(const PluginBlock& block) {
  std::size_t early = 0;
  // Relies on frame order, as it stops at the first later change. With changes at frames 0, 0 and
  // 32, early ends at 2 and later holds only the one at 32.
  while (early < block.changes.size() && block.changes[early].frame <= 0) {
    setParameter(block.changes[early].index, block.changes[early].value);
    ++early;
  }
  blockTime = block.time;
  const std::span<const ParameterChange> later = block.changes.subspan(early);
  if (later.empty()) {
    engine.processReplacing(block.inputs, block.outputs, block.frames, block.midi);
  } else {
    TimedEvents events(*this, later, block.midi);
    engine.processReplacing(block.inputs, block.outputs, block.frames, events);
  }
  // Outside a block the pointer is null, so fetchHostTime answers false instead of using a source
  // whose block is over.
  blockTime = nullptr;
}

bool PluginCore::fetchHostTime(HostTime& time) {
  PluginTime reported;
  if (blockTime == nullptr || !blockTime->hostTime(reported)) return false;
  time.ppqPos = reported.quarterNotes;
  time.tempo = reported.tempo;
  time.barStartPos = reported.barStartQuarterNotes;
  time.timeSigNumerator = reported.timeSigNumerator;
  // Values are copied even when their flags are false, so the reader must test each flag before
  // using its value.
  time.ppqPosValid = reported.positionValid;
  time.tempoValid = reported.tempoValid;
  time.barsValid = reported.barStartValid;
  time.timeSigValid = reported.timeSignatureValid;
  return true;
}

void PluginCore::sendToEditor(int32_t index, float value) { output.editorMessage(index, value); }

void PluginCore::linkedParameterChanged(int32_t index, float value) {
  output.parameterChangedByEffect(index, value);
}
