/*
 * Runs one LV2 plug-in behind the format-free effect interface. Parameters are addressed by their
 * place in the instance's list of control inputs, and programs are presets read once at
 * construction into pairs of control number and value. A changed port is taken in by a run of no
 * frames. For audio, MIDI events wait in the instance's buffers until process() adds the transport
 * and runs the block. For one particular plug-in URI the messages that come out of each block are
 * tallied as well.
 */
#include "hosts/lv2/lv2_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <lv2/presets/presets.h>

#include "engine/editor_messages.h"
#include "formats/lv2/editor_message_atom.h"
#include "formats/lv2/lv2_uris.h"

#include "hosts/effect/effect_host_error.h"

namespace {

constexpr double kQuarterNote = 4.0;

std::string text(const LilvNode* node) { return node ? lilv_node_as_string(node) : ""; }

}  // namespace

Lv2TimePosition timePositionOf(const TransportRecord& transport) {
  Lv2TimePosition position;
  const std::optional<TimeSignature>& signature = transport.timeSignature;
  const bool hasPosition = transport.quarterPosition && transport.barStart;
  const bool hasSignature = signature && signature->numerator > 0 && signature->denominator > 0;
  // Without a usable signature a beat is a quarter note. In 6/8 the unit is 8, so a quarter holds
  // 2 beats and a bar 3 quarters: with the bar starting at quarter 6, the song at 7.5 and a tempo
  // of 120, the result is bar 2, beat 3 and 240 beats per minute.
  const double unit = hasSignature ? signature->denominator : kQuarterNote;
  const double beatsPerQuarter = unit / kQuarterNote;
  if (hasSignature) {
    position.beatsPerBar = static_cast<float>(signature->numerator);
    position.beatUnit = signature->denominator;
  }
  if (hasPosition && hasSignature) {
    const double quartersPerBar = signature->numerator / beatsPerQuarter;
    // Rounded rather than truncated, so that a bar start a hair below 6.0 still gives bar 2 and
    // not bar 1.
    position.bar = static_cast<int64_t>(std::llround(*transport.barStart / quartersPerBar));
    position.barBeat = (*transport.quarterPosition - *transport.barStart) * beatsPerQuarter;
  }
  if (transport.tempo) position.beatsPerMinute = static_cast<float>(*transport.tempo * beatsPerQuarter);
  position.speed = transport.playing ? 1.0f : 0.0f;
  return position;
}

Lv2Effect::Lv2Effect(const std::string& bundlePath, const std::string& uri,
                     const HostSetup& setup)
    : bundle(bundlePath, uri), sampleRate(setup.sampleRate) {
  // The instance refers to the bundle and reads its world, so the bundle has to be complete first.
  instance = std::make_unique<Lv2Instance>(bundle, setup.sampleRate, setup.blockSize);
  if (!instance->created())
    throw EffectHostError(bundlePath + ": the plug-in " +
                    lilv_node_as_uri(lilv_plugin_get_uri(bundle.plugin())) +
                    " gave no instance (lilv_plugin_instantiate failed)");
  // Needs the instance, whose URID map and control list the presets are read with.
  readPresets();
  tallied = std::string(lilv_node_as_uri(lilv_plugin_get_uri(bundle.plugin()))) == lv2_uris::kPlugin;
  // Built on the instance's own map, so that a URI has the same number here as in the messages
  // that are exchanged.
  urids = std::make_unique<Urids>(*instance->urids().mapFeatureData());
}

// Members go in reverse order of declaration: the instance is freed while its bundle and the
// diversion still stand.
Lv2Effect::~Lv2Effect() = default;

// Turns each preset into a list of control numbers and values by matching port symbols; a symbol
// that is no control input is dropped. Program numbers are places in the sorted list, so they are
// settled only once the sort at the end is done.
void Lv2Effect::readPresets() {
  LilvWorld* world = bundle.world();
  LilvNodes* related = lilv_plugin_get_related(bundle.plugin(), bundle.node(LV2_PRESETS__Preset));
  const LilvNode* label = bundle.node("http://www.w3.org/2000/01/rdf-schema#label");
  LILV_FOREACH(nodes, i, related) {
    const LilvNode* node = lilv_nodes_get(related, i);
    // The manifest usually just names a preset; its label and port values are in a file of its
    // own, which must be loaded before they are asked for.
    lilv_world_load_resource(world, node);
    Preset preset;
    preset.uri = lilv_node_as_uri(node);
    LilvNode* name = lilv_world_get(world, node, label, nullptr);
    preset.name = name ? text(name) : preset.uri;
    lilv_node_free(name);
    LilvState* state = lilv_state_new_from_world(world, instance->urids().mapFeatureData(), node);
    // A preset that gives no state is left out, so it takes up no program number.
    if (state == nullptr) continue;
    // lilv takes a plain function pointer, so the lambda can capture nothing and gets what it
    // needs through this struct.
    struct Collect {
      const std::vector<Lv2ControlPort>* controls;
      Preset* preset;
    } collect{&instance->controlInputs(), &preset};
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
          auto* c = static_cast<Collect*>(user);
          // Values of another size, such as an 8-byte double, are passed over.
          if (size != sizeof(float)) return;
          for (std::size_t k = 0; k < c->controls->size(); ++k)
            if ((*c->controls)[k].symbol == symbol)
              c->preset->values.emplace_back(k, *static_cast<const float*>(value));
        },
        &collect);
    lilv_state_free(state);
    presets.push_back(std::move(preset));
  }
  lilv_nodes_free(related);
  // Hosts list presets by name; so does the tool, whatever order lilv found.
  std::sort(presets.begin(), presets.end(),
            [](const Preset& a, const Preset& b) { return a.name < b.name; });
}

std::string Lv2Effect::parameterName(int index) const {
  return instance->controlInputs()[static_cast<std::size_t>(index)].name;
}

std::string Lv2Effect::parameterDisplay(int index) const {
  const Lv2ControlPort& port = instance->controlInputs()[static_cast<std::size_t>(index)];
  const float value = instance->control(static_cast<std::size_t>(index));
  // The comparison is exact: with points at 0 and 1, a value of 0.5 matches neither and is shown
  // as a number.
  for (const auto& [point, label] : port.scalePoints)
    if (point == value) return label;
  char number[32];
  std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
  return number;
}

float Lv2Effect::parameterValue(int index) const {
  return instance->control(static_cast<std::size_t>(index));
}

// No frames are processed, so null audio buffers will do. Events already queued go out with this
// run too.
void Lv2Effect::takeInPorts() { instance->run(nullptr, nullptr, 0); }

// An index out of range is ignored, without a run.
void Lv2Effect::setParameterValue(int index, float value) {
  if (index < 0 || index >= parameterCount()) return;
  instance->setControl(static_cast<std::size_t>(index), value);
  takeInPorts();
}

// Only looks the value up; the port keeps what it has until setParameterValue() is called.
std::optional<float> Lv2Effect::parameterValueOfText(int index, const std::string& text) {
  if (index < 0 || index >= parameterCount()) return std::nullopt;
  for (const auto& [point, label] : instance->controlInputs()[static_cast<std::size_t>(index)].scalePoints)
    if (label == text) return point;
  return std::nullopt;
}

std::vector<std::pair<float, std::string>> Lv2Effect::namedValues(int index) const {
  if (index < 0 || index >= parameterCount()) return {};
  return instance->controlInputs()[static_cast<std::size_t>(index)].scalePoints;
}

std::string Lv2Effect::programName(int index) const {
  return presets[static_cast<std::size_t>(index)].name;
}

// Controls that the preset does not name keep their values. An index out of range changes no port,
// but the run still takes place.
void Lv2Effect::selectProgram(int index) {
  if (index >= 0 && index < programCount())
    for (const auto& [control, value] : presets[static_cast<std::size_t>(index)].values)
      instance->setControl(control, value);
  takeInPorts();
}

// Rate and block length are ignored here because the instance was created with them.
void Lv2Effect::activate(double, int) { instance->activate(); }

void Lv2Effect::deactivate() { instance->deactivate(); }

// Turns render positions into offsets within the block: frame 1030 in a block that starts at 1024
// becomes 6. The events wait in the instance until its next run.
void Lv2Effect::sendMidi(std::span<const TimedMidiEvent> events, int64_t blockStart) {
  for (const TimedMidiEvent& event : events)
    instance->addMidi(event.frame - blockStart, event.bytes.data(),
                      static_cast<uint32_t>(event.size));
}

void Lv2Effect::process(float** inputs, float** outputs, int frames) {
  // The whole transport at the block's first frame, as hosts that send one
  // every block do; the plug-in's own count between objects is then unused.
  if (transport != nullptr) instance->addPosition(0, timePositionOf(*transport));
  // As its editor does when it opens: from now on the plug-in sends its
  // messages, which the tally counts.
  if (tallied && !messagesAsked) {
    // Asked once in the effect's life: the flag is not cleared by deactivate(), so a later
    // activation does not ask again.
    instance->addObject(0, urids->editorOpened);
    messagesAsked = true;
  }
  instance->run(inputs, outputs, static_cast<uint32_t>(frames));
  // Has to follow the run directly, since the next run resets the buffer the messages are read
  // from.
  if (tallied) countMessages();
}

// As the VST 2.4 build counts the same messages.
void Lv2Effect::countMessages() {
  for (const Lv2Instance::OutputEvent& event : instance->outputEvents()) {
    const auto* atom = reinterpret_cast<const LV2_Atom*>(event.atom.data());
    const std::optional<EditorMessageAtom> message =
        readEditorMessage(atom, static_cast<uint32_t>(sizeof(LV2_Atom) + atom->size), *urids);
    if (!message) continue;
    // One trace message can raise two counters: it is a trace point whatever its value, and a
    // sweep start as well when the value is above the mark. A clip lamp message counts only when
    // it turns the lamp on, not when it sends zero.
    if (message->index == kTraceValue) {
      ++tally.tracePoints;
      if (message->value > kMarkedTraceAbove) ++tally.sweepStarts;
    } else if (message->index == kClearDisplay) {
      ++tally.silenceNotices;
    } else if (message->index == kLampClip && message->value > 0.0f) {
      ++tally.clipLamps;
    }
  }
}

// Empty means that nothing is counted for this plug-in; a tally of zeros means that it is counted
// and has sent nothing that counts yet.
std::optional<SweepTally> Lv2Effect::sweepTally() const {
  if (!tallied) return std::nullopt;
  return tally;
}

// Nodes and collections that lilv creates for the caller, such as the name, the author and the
// required features, are freed here. URIs, class labels and UI classes belong to lilv and are only
// read.
PluginReport Lv2Effect::report() const {
  const LilvPlugin* plugin = bundle.plugin();
  PluginReport report;
  report.format = "LV2";
  report.pluginPath = bundle.folder();
  LilvNode* name = lilv_plugin_get_name(plugin);
  report.effectName = text(name);
  report.product = report.effectName;
  lilv_node_free(name);
  LilvNode* author = lilv_plugin_get_author_name(plugin);
  report.vendor = text(author);
  lilv_node_free(author);
  report.inputs = instance->audioInputCount();
  report.outputs = instance->audioOutputCount();
  // Whatever the plug-in last wrote to its latency port: zero before its first run, or when it has
  // no such port.
  report.initialDelay = static_cast<int32_t>(instance->latency());

  PluginReport::Lv2Details lv2;
  lv2.uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
  lv2.pluginClass = text(lilv_plugin_class_get_label(lilv_plugin_get_class(plugin)));
  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  LILV_FOREACH(nodes, i, required) lv2.requiredFeatures.push_back(text(lilv_nodes_get(required, i)));
  lilv_nodes_free(required);
  LilvUIs* uis = lilv_plugin_get_uis(plugin);
  LILV_FOREACH(uis, i, uis) {
    const LilvUI* ui = lilv_uis_get(uis, i);
    std::string kinds;
    const LilvNodes* classes = lilv_ui_get_classes(ui);
    LILV_FOREACH(nodes, c, classes) kinds += (kinds.empty() ? "" : ", ") + text(lilv_nodes_get(classes, c));
    lv2.uis.push_back(text(lilv_ui_get_uri(ui)) + " (" + kinds + ")");
  }
  lilv_uis_free(uis);
  report.lv2 = lv2;

  const std::vector<Lv2ControlPort>& controls = instance->controlInputs();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    PluginReport::Parameter parameter;
    parameter.index = static_cast<int32_t>(i);
    parameter.name = controls[i].name;
    parameter.value = instance->control(i);
    // As a generic host UI shows it.
    parameter.display = parameterDisplay(static_cast<int>(i));
    parameter.label = controls[i].symbol;
    report.parameters.push_back(parameter);
  }
  report.currentProgram = -1;
  for (std::size_t i = 0; i < presets.size(); ++i)
    report.programs.push_back({static_cast<int32_t>(i), presets[i].name});
  return report;
}

std::unique_ptr<OffscreenEditor> Lv2Effect::openOffscreenEditor(double, double) {
  throw EffectHostError("an LV2 plug-in's editor opens only in a host's window, so --editor-png needs "
                  "a VST 2.4 plug-in");
}
