/*
 * Adapts one VST 3 instance to parameters and programs addressed by index, MIDI events and audio
 * blocks. The constructor loads the module, creates the instance and builds the tables that later
 * calls index into, turning failures into EffectHostError. Parameter changes gather in the
 * instance's input list; timed ones wait for the next block, while the others are pushed through
 * with an empty block once the instance is prepared. activate keeps its result, so a refusal shows
 * up in processingProblem and not as an exception.
 */
#include "hosts/vst3/vst3_effect.h"

#include <algorithm>

#include <cmath>

#include "engine/editor_messages.h"
#include "hosts/effect/effect_host_error.h"
#include "hosts/vst3/host_object.h"
#include "hosts/vst3/vst3_host_error.h"
#include "hosts/vst3/vst3_preset_state.h"

namespace {

// A value the processor reads as exactly what was set: the float the
// commands hold, widened.
double normalizedOf(float value) { return static_cast<double>(value); }

}  // namespace

vst3::ProcessContext Vst3Effect::processContextOf(const TransportRecord& transport, double rate) {
  vst3::ProcessContext context{};
  context.sampleRate = rate;
  // The record's position is rounded to the nearest whole sample, so 479.6 becomes 480.
  context.projectTimeSamples = static_cast<int64_t>(std::llround(transport.samplePosition));
  context.continousTimeSamples = context.projectTimeSamples;
  // The state bits tell the plug-in which fields to believe. Each optional value below sets its
  // field and its bit together; a missing one leaves the field zero and the bit off.
  context.state = vst3::ProcessContext::kContTimeValid;
  if (transport.playing) context.state |= vst3::ProcessContext::kPlaying;
  if (transport.quarterPosition) {
    context.projectTimeMusic = *transport.quarterPosition;
    context.state |= vst3::ProcessContext::kProjectTimeMusicValid;
  }
  if (transport.barStart) {
    context.barPositionMusic = *transport.barStart;
    context.state |= vst3::ProcessContext::kBarPositionValid;
  }
  if (transport.tempo) {
    context.tempo = *transport.tempo;
    context.state |= vst3::ProcessContext::kTempoValid;
  }
  if (transport.timeSignature) {
    context.timeSigNumerator = transport.timeSignature->numerator;
    context.timeSigDenominator = transport.timeSignature->denominator;
    context.state |= vst3::ProcessContext::kTimeSigValid;
  }
  return context;
}

Vst3Effect::Vst3Effect(const std::string& bundlePath, const HostSetup& setup)
    : sampleRate(setup.sampleRate) {
  try {
    module = std::make_unique<Vst3Module>(bundlePath);
  } catch (const Vst3HostError& error) {
    // Callers of this class then need to catch only EffectHostError.
    throw EffectHostError(error.what());
  }
  instance = std::make_unique<Vst3Instance>(*module);
  if (!instance->created()) throw EffectHostError(instance->creationProblem());
  const int32_t count = instance->parameterCount();
  for (int32_t index = 0; index < count; ++index) {
    const std::optional<Vst3ParameterInfo> info = instance->parameterInfo(index);
    if (!info) continue;
    // Tested before the hidden flag, so a program parameter that is also hidden is still found. It
    // is left out of the table because programs have their own calls.
    if ((info->flags & vst3::ParameterInfo::kIsProgramChange) != 0) {
      programChange = info->id;
      continue;
    }
    if ((info->flags & vst3::ParameterInfo::kIsHidden) != 0) continue;
    // Skipped entries close up: if the plug-in's parameter 0 is the program change, its parameter
    // 1 gets index 0 here. Use the stored id, not this index, when talking to the instance.
    parameters.push_back(*info);
  }
  const std::vector<Vst3ProgramList> lists = instance->programLists();
  // Names come from the first list only, and only when there is a parameter to select them with.
  if (programChange != vst3::kNoParamId && !lists.empty()) programs = lists.front().programNames;
  // Null when the component does not offer this interface; sweepTally then has nothing to report.
  link = queryAs<drovanelle_vst3::IProcessorLink>(instance->componentPart());
  if (link != nullptr) link->setDisplayReceiver(&tally);
}

Vst3Effect::~Vst3Effect() {
  if (link != nullptr) {
    // The processor must stop using the tally before the tally is destroyed with this object.
    link->setDisplayReceiver(nullptr);
    link->release();
  }
  // Members are destroyed only after this body, so the instance goes here while its module is
  // still loaded.
  instance.reset();
}

// As the VST 2.4 build counts the same messages.
void Vst3Effect::DisplayTally::displayMessage(int32_t index, float value) {
  if (index == kTraceValue) {
    ++counts.tracePoints;
    // A marked value counts twice: as a trace point and as the start of a sweep.
    if (value > kMarkedTraceAbove) ++counts.sweepStarts;
  } else if (index == kClearDisplay) {
    ++counts.silenceNotices;
  } else if (index == kLampClip && value > 0.0f) {
    // A value of 0 is not counted, so only messages that light the lamp are.
    ++counts.clipLamps;
  }
}

std::optional<SweepTally> Vst3Effect::sweepTally() const {
  // No link means the counts are unknown, which differs from a tally of zeros.
  if (link == nullptr) return std::nullopt;
  return tally.counts;
}

std::string Vst3Effect::parameterName(int index) const {
  // The index is not checked here, nor in parameterDisplay and parameterValue; it must lie within
  // the table. The setters do check and ignore an index outside it.
  return parameters[static_cast<std::size_t>(index)].title;
}

std::string Vst3Effect::parameterDisplay(int index) const {
  const vst3::ParamID id = parameters[static_cast<std::size_t>(index)].id;
  return instance->parameterText(id, instance->parameter(id));
}

float Vst3Effect::parameterValue(int index) const {
  return static_cast<float>(instance->parameter(parameters[static_cast<std::size_t>(index)].id));
}

void Vst3Effect::sendChange(vst3::ParamID id, double normalized) {
  instance->setParameter(id, normalized);
  // The change is set on the instance and also queued at offset 0 for the processor.
  instance->inputChanges().add(id, 0, normalized);
  // A block of zero frames carries the queued change over now, without touching audio and without
  // waiting for the next real block.
  if (instance->prepared()) instance->process(nullptr, nullptr, 0);
}

void Vst3Effect::setParameterValue(int index, float value) {
  if (index < 0 || index >= parameterCount()) return;
  sendChange(parameters[static_cast<std::size_t>(index)].id, normalizedOf(value));
}

// Goes with the next block at its offset; before processing starts there is
// no block to carry it, and it is sent at once.
void Vst3Effect::setParameterValueAt(int index, float value, int offset) {
  if (index < 0 || index >= parameterCount()) return;
  if (!instance->prepared()) {
    setParameterValue(index, value);
    return;
  }
  const vst3::ParamID id = parameters[static_cast<std::size_t>(index)].id;
  const double normalized = normalizedOf(value);
  instance->setParameter(id, normalized);
  // A negative offset is moved to the start of the block. No empty block is run here, since that
  // would deliver the change before its time.
  instance->inputChanges().add(id, std::max(offset, 0), normalized);
}

std::optional<float> Vst3Effect::parameterValueOfText(int index, const std::string& text) {
  if (index < 0 || index >= parameterCount()) return std::nullopt;
  const std::optional<double> value =
      instance->parameterFromText(parameters[static_cast<std::size_t>(index)].id, text);
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

std::string Vst3Effect::programName(int index) const {
  return programs[static_cast<std::size_t>(index)];
}

int Vst3Effect::currentProgram() const {
  if (programs.empty()) return -1;
  const double steps = static_cast<double>(programs.size() - 1);
  // The normalized value spans the list evenly: with 5 programs there are 4 steps, and 0.5 gives
  // program 2. Rounding keeps a product just under a whole number from falling to the program
  // before.
  return static_cast<int>(std::lround(instance->parameter(programChange) * steps));
}

void Vst3Effect::selectProgram(int index) {
  if (index < 0 || index >= programCount()) return;
  const double steps = static_cast<double>(programs.size() - 1);
  // The inverse of currentProgram: program 3 of 5 is sent as 0.75. A single program has no steps,
  // and 0.0 avoids dividing by zero.
  sendChange(programChange, steps > 0 ? index / steps : 0.0);
}

void Vst3Effect::activate(double rate, int blockSize) {
  sampleRate = rate;
  // Kept for processingProblem, which is where a refusal can be read.
  prepared = instance->prepare(rate, blockSize);
}

void Vst3Effect::deactivate() { instance->suspend(); }

void Vst3Effect::sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) {
  for (const TimedMidiEvent& event : events) {
    // Event frames count on the same line as blockStart, so frame 1010 in a block starting at 1000
    // lands at offset 10. Data bytes that a short message lacks are sent as 0.
    instance->addMidi(static_cast<int32_t>(event.frame - blockStart), event.bytes[0],
                      event.size > 1 ? event.bytes[1] : 0, event.size > 2 ? event.bytes[2] : 0);
  }
}

void Vst3Effect::process(float** inputs, float** outputs, int frames) {
  if (transport != nullptr) {
    // Rebuilt for each block from the current transport. The instance is given its address, so it
    // is kept outside this function's locals.
    context = processContextOf(*transport, sampleRate);
    instance->setProcessContext(&context);
  } else {
    // Takes away the context of an earlier block, so that the plug-in does not see a stale
    // position.
    instance->setProcessContext(nullptr);
  }
  instance->process(inputs, outputs, frames);
}

std::string Vst3Effect::processingProblem() const {
  // A failed preparation is reported before missing buses; an empty text means that neither was
  // found.
  if (prepared != vst3::kResultOk)
    return module->path() + " refuses to process 32-bit audio at this rate and block size (code " +
           std::to_string(prepared) + ")";
  if (inputCount() == 0 && outputCount() == 0) return module->path() + " has no audio buses";
  return {};
}

PluginReport Vst3Effect::report() const {
  PluginReport report;
  report.format = "VST 3";
  report.pluginPath = module->path();
  const Vst3ClassInfo* effect = module->firstAudioEffect();
  if (effect != nullptr) {
    report.effectName = effect->name;
    report.product = effect->name;
    // The class may leave its vendor empty; the factory's then stands in.
    report.vendor = effect->vendor.empty() ? module->factoryInfo().vendor : effect->vendor;
  }
  PluginReport::Vst3Details details;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : instance->classId().bytes) {
    // High half first, so a byte 0x3F adds "3F" and the id reads in byte order.
    details.classId += kHex[(static_cast<unsigned char>(byte) >> 4) & 0xF];
    details.classId += kHex[static_cast<unsigned char>(byte) & 0xF];
  }
  if (effect != nullptr) {
    details.category = effect->category;
    details.subCategories = effect->subCategories;
    details.version = effect->version;
    details.sdkVersion = effect->sdkVersion;
  }
  // A single object that serves as both component and controller does not count as separate.
  details.separateController = instance->controller() != nullptr && !instance->singleObject();
  details.eventInputs = instance->eventInputBuses();
  report.vst3 = details;
  report.inputs = inputCount();
  report.outputs = outputCount();
  report.initialDelay = static_cast<int32_t>(instance->processor()->getLatencySamples());
  for (int index = 0; index < parameterCount(); ++index) {
    PluginReport::Parameter parameter;
    parameter.index = index;
    parameter.name = parameterName(index);
    parameter.value = parameterValue(index);
    parameter.display = parameterDisplay(index);
    parameter.label = parameters[static_cast<std::size_t>(index)].units;
    report.parameters.push_back(parameter);
  }
  // This is -1 when there are no program names, and the loop below then adds none.
  report.currentProgram = currentProgram();
  for (int index = 0; index < programCount(); ++index)
    report.programs.push_back({index, programName(index)});
  return report;
}

std::unique_ptr<OffscreenEditor> Vst3Effect::openOffscreenEditor(double, double) {
  // Both size arguments are ignored, as this always throws.
  throw EffectHostError("a VST 3 plug-in's editor opens only in a host's window, so --editor-png "
                        "needs a VST 2.4 plug-in");
}

Vst3Preset Vst3Effect::preset() const { return presetOf(*instance); }

// The leading :: picks the free function; without it the name would find this member itself.
void Vst3Effect::loadPreset(const Vst3Preset& preset) { ::loadPreset(*instance, preset); }
