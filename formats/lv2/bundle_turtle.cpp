/*
 * Builds the bundle's Turtle documents in memory and returns them as strings; writing them to
 * files is left to the caller. Each document starts with one shared prefix block and then gets its
 * statements appended in order. The plug-in description reads its scale-point labels from a live
 * engine, while defaults and preset values come straight from the factory table. The documents
 * refer to each other by preset URI, file name and port symbol, so each of these comes from one
 * helper or constant, or has to be spelled the same wherever it is written out.
 */
#include "formats/lv2/bundle_turtle.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "params/factory_programs.h"
#include "engine/engine_host.h"
#include "engine/sorvo_engine.h"
#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/port_indices.h"
#include "formats/lv2/turtle_literals.h"
#include "params/parameter_application.h"
#include "params/parameter_catalogue.h"
#include "params/parameter_ids.h"

namespace {

// A Turtle parser rejects a name whose prefix is undeclared, so a vocabulary newly used in any of
// the documents has to be added here too.
constexpr char kPrefixes[] =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "\n";

// Room for the messages of a long block (each event takes 72 bytes).
constexpr int kMessagesMinimumSize = 16384;

// Nothing is escaped: the text must already be valid between angle brackets.
std::string uri(const char* text) { return std::string("<") + text + ">"; }

// The manifest and the presets document both name a preset through this function, which is what
// ties the two entries together. The program number indexes the name table unchecked, so it must
// lie in 0 to kNumFactoryPrograms - 1.
std::string presetUri(int32_t program) {
  return uri((std::string(lv2_uris::kPresetPrefix) + presetSlug(cProgramNames[program])).c_str());
}

// Texts for the display at a value, read from an engine that took it: the
// labels the host's own controls show.
class DisplayProbe : private EngineHost, private LinkedParameterListener {
 public:
  // The base classes are complete before this member is initialised, so the engine can be given
  // the reference already here.
  DisplayProbe() : engine(std::make_unique<SorvoEngine>(static_cast<EngineHost&>(*this))) {}

  // Sets the parameter on the engine first and then formats what the engine holds. The engine is
  // kept between calls, so a value set for one port is still in place when later ports are read.
  std::string textAt(int32_t index, float value) {
    applyParameter(*engine, index, value, *this);
    // Zeroed, so that it reads as an empty text if the formatter writes nothing.
    char text[64] = {};
    formatParameterDisplay(*engine, index, text, sizeof text);
    return text;
  }

 private:
  // There is no host behind the probe: no time to give, no editor to send to, and linked changes
  // need no mirroring because only the engine's own state is read.
  bool fetchHostTime(HostTime&) override { return false; }
  void sendToEditor(int32_t, float) override {}
  void linkedParameterChanged(int32_t, float) override {}

  std::unique_ptr<SorvoEngine> engine;
};

// Writes only what stands between the brackets of one port; the caller writes the brackets and the
// separators. The parameter index doubles as the LV2 port index, so the parameters must hold the
// ports from 0 up.
void writeControlPort(std::ostringstream& out, int32_t index, DisplayProbe& probe) {
  const std::string name = trimmedName(parameterName(index));
  // The last line is left without a semicolon because scale points may or may not follow it.
  out << "    a lv2:InputPort , lv2:ControlPort ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << quotedString(portSymbol(name)) << " ;\n"
      << "    lv2:name " << quotedString(name) << " ;\n"
      << "    lv2:default " << decimalLiteral(fProgramValues[kUserProgramRow][index]) << " ;\n"
      << "    lv2:minimum 0.0 ;\n"
      << "    lv2:maximum 1.0";
  // Fewer than two positions means no list of steps, and the test also keeps the division by
  // positions - 1 below from dividing by zero.
  const int32_t positions = parameterPositions(index);
  if (positions >= 2) {
    out << " ;\n    lv2:portProperty lv2:enumeration ;\n    lv2:scalePoint";
    for (int32_t p = 0; p < positions; ++p) {
      // Spreads the steps evenly over the port's range with both ends included: three positions
      // give 0, 0.5 and 1.
      const float value = static_cast<float>(p) / static_cast<float>(positions - 1);
      out << (p == 0 ? " [\n" : " , [\n") << "      rdfs:label "
          << quotedString(probe.textAt(index, value)) << " ;\n"
          << "      rdf:value " << decimalLiteral(value) << "\n    ]";
    }
  }
  out << "\n";
}

void writeAudioPort(std::ostringstream& out, uint32_t index, bool input, const char* symbol,
                    const char* name) {
  out << "    a lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << quotedString(symbol) << " ;\n"
      << "    lv2:name " << quotedString(name) << "\n";
}

}  // namespace

// The binary names go between angle brackets as they are, so they must be valid relative URI
// references.
std::string manifestTurtle(const BundleNames& names) {
  std::ostringstream out;
  out << kPrefixes;
  out << uri(lv2_uris::kPlugin) << "\n"
      << "  a lv2:Plugin ;\n"
      << "  lv2:binary <" << names.dspBinary << "> ;\n"
      << "  rdfs:seeAlso <" << kPluginFile << "> .\n";
  // Without an editor binary the editor is not announced at all; pluginTurtle leaves out its
  // reference on the same test, and the two must agree.
  if (!names.uiBinary.empty()) {
    out << "\n"
        << uri(lv2_uris::kUi) << "\n"
        << "  a ui:X11UI ;\n"
        << "  ui:binary <" << names.uiBinary << "> ;\n"
        << "  rdfs:seeAlso <" << kUiFile << "> .\n";
  }
  // Only the link to the presets document is given here; label and values follow there under the
  // same URI.
  for (int32_t program = 0; program < kNumFactoryPrograms; ++program) {
    out << "\n"
        << presetUri(program) << "\n"
        << "  a pset:Preset ;\n"
        << "  lv2:appliesTo " << uri(lv2_uris::kPlugin) << " ;\n"
        << "  rdfs:seeAlso <" << kPresetsFile << "> .\n";
  }
  return out.str();
}

// All ports form one comma-separated list of bracketed nodes, so every port but the last ends with
// "] , [" and the last closes the whole statement with a full stop. Port numbers come from the
// index constants, not from the order of writing.
std::string pluginTurtle(const BundleNames& names) {
  std::ostringstream out;
  DisplayProbe probe;
  out << kPrefixes;
  out << uri(lv2_uris::kPlugin) << "\n"
      << "  a lv2:FilterPlugin , doap:Project ;\n"
      << "  doap:name \"Drovanelle\" ;\n"
      << "  doap:maintainer [\n    foaf:name \"Vandrek\"\n  ] ;\n"
      << "  lv2:minorVersion " << names.minorVersion << " ;\n"
      << "  lv2:microVersion " << names.microVersion << " ;\n"
      << "  lv2:requiredFeature urid:map ;\n"
      << "  lv2:optionalFeature lv2:hardRTCapable ;\n"
      << "  lv2:extensionData state:interface ;\n";
  if (!names.uiBinary.empty()) out << "  ui:ui " << uri(lv2_uris::kUi) << " ;\n";
  out << "  lv2:port [\n";
  for (int32_t index = 0; index < kNumParams; ++index) {
    writeControlPort(out, index, probe);
    // Written after the last parameter as well, since the audio ports always follow.
    out << "  ] , [\n";
  }
  writeAudioPort(out, kInputLeftPort, true, "in_left", "Left In");
  out << "  ] , [\n";
  writeAudioPort(out, kInputRightPort, true, "in_right", "Right In");
  out << "  ] , [\n";
  writeAudioPort(out, kOutputLeftPort, false, "out_left", "Left Out");
  out << "  ] , [\n";
  writeAudioPort(out, kOutputRightPort, false, "out_right", "Right Out");
  // The notify port asks for 16384 bytes: less the 16 of the sequence header, that holds 227
  // events of 72 bytes. Its symbol is repeated in uiTurtle and must stay the same there. The
  // control designation for input sits on the time port, not on the MIDI port, so that is where a
  // host sends its transport. Latency has 0 as both minimum and maximum.
  out << "  ] , [\n"
      << "    a lv2:InputPort , atom:AtomPort ;\n"
      << "    atom:bufferType atom:Sequence ;\n"
      << "    atom:supports midi:MidiEvent ;\n"
      << "    lv2:portProperty lv2:connectionOptional ;\n"
      << "    lv2:index " << kMidiInPort << " ;\n"
      // The symbol the port had when it also took the host time: sessions
      // connect it by symbol.
      << "    lv2:symbol \"control\" ;\n"
      << "    lv2:name \"MIDI In\"\n"
      << "  ] , [\n"
      << "    a lv2:OutputPort , atom:AtomPort ;\n"
      << "    atom:bufferType atom:Sequence ;\n"
      << "    lv2:designation lv2:control ;\n"
      << "    lv2:portProperty lv2:connectionOptional ;\n"
      << "    rsz:minimumSize " << kMessagesMinimumSize << " ;\n"
      << "    lv2:index " << kMessagesOutPort << " ;\n"
      << "    lv2:symbol \"notify\" ;\n"
      << "    lv2:name \"Notify\"\n"
      << "  ] , [\n"
      << "    a lv2:OutputPort , lv2:ControlPort ;\n"
      << "    lv2:designation lv2:latency ;\n"
      << "    lv2:portProperty lv2:reportsLatency , lv2:integer , pprops:notOnGUI ;\n"
      << "    lv2:index " << kLatencyPort << " ;\n"
      << "    lv2:symbol \"latency\" ;\n"
      << "    lv2:name \"Latency\" ;\n"
      << "    lv2:minimum 0 ;\n"
      << "    lv2:maximum 0\n"
      << "  ] , [\n"
      << "    a lv2:InputPort , atom:AtomPort ;\n"
      << "    atom:bufferType atom:Sequence ;\n"
      << "    atom:supports time:Position ;\n"
      << "    lv2:designation lv2:control ;\n"
      << "    lv2:portProperty lv2:connectionOptional ;\n"
      << "    lv2:index " << kTimeInPort << " ;\n"
      << "    lv2:symbol \"time\" ;\n"
      << "    lv2:name \"Host Time\"\n"
      << "  ] .\n";
  return out.str();
}

// A preset sets every parameter, so loading one leaves no control port at its earlier value.
std::string presetsTurtle() {
  std::ostringstream out;
  out << kPrefixes;
  for (int32_t program = 0; program < kNumFactoryPrograms; ++program) {
    if (program > 0) out << "\n";
    out << presetUri(program) << "\n"
        << "  a pset:Preset ;\n"
        << "  lv2:appliesTo " << uri(lv2_uris::kPlugin) << " ;\n"
        << "  rdfs:label " << quotedString(cProgramNames[program]) << " ;\n"
        << "  lv2:port";
    for (int32_t index = 0; index < kNumParams; ++index) {
      // Ports are matched by symbol, not by number, so this must derive the symbol exactly as
      // writeControlPort does.
      out << (index == 0 ? " [\n" : " , [\n") << "    lv2:symbol "
          << quotedString(portSymbol(trimmedName(parameterName(index)))) << " ;\n"
          << "    pset:value " << decimalLiteral(fProgramValues[program][index]) << "\n  ]";
    }
    out << " .\n";
  }
  return out.str();
}

// The names are not needed, as the manifest already gives the editor's binary. The
// portNotification entry asks the host to pass the notify port's events on to the editor as whole
// atoms; without it the plug-in's messages might not arrive.
std::string uiTurtle(const BundleNames&) {
  std::ostringstream out;
  out << kPrefixes;
  out << uri(lv2_uris::kUi) << "\n"
      << "  a ui:X11UI ;\n"
      << "  lv2:requiredFeature urid:map , ui:parent ;\n"
      << "  lv2:optionalFeature ui:resize , ui:touch , ui:idleInterface , opts:options ;\n"
      << "  opts:supportedOption ui:scaleFactor ;\n"
      << "  lv2:extensionData ui:idleInterface ;\n"
      << "  ui:portNotification [\n"
      << "    ui:plugin " << uri(lv2_uris::kPlugin) << " ;\n"
      << "    lv2:symbol \"notify\" ;\n"
      << "    ui:protocol atom:eventTransfer\n"
      << "  ] .\n";
  return out.str();
}
