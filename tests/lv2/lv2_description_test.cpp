// The bundle as a host's plug-in list and generic controls see it: lilv reads
// the Turtle files; names, defaults and presets must agree with the VST 2.4
// build loaded through its entry point.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include "params/factory_programs.h"
#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/port_indices.h"
#include "hosts/lv2/lv2_bundle.h"
#include "hosts/lv2/urid_map.h"
#include "tests/support/plugin_host.h"

namespace {

// Reads the LV2 bundle's description through lilv and compares it with two references: the table
// of expected controls below and a VST 2.4 instance queried while the test runs. Each row of the
// table joins a port index, which is also the VST parameter index and the column in the factory
// program table, to the name and symbol the bundle must declare. The fixture opens the bundle anew
// for each test, and a test first asserts that the plug-in was found. Values that must agree
// exactly are compared as bits.
struct ControlCase {
  uint32_t index;
  const char* name;
  const char* symbol;
  std::vector<const char*> positions;  // scale point labels at p / (n - 1)
};

// The rows stand in index order, 0 to 29. An empty label list means a continuous control, which
// must have neither scale points nor the enumeration property; the other rows have at least two
// labels.
const std::vector<ControlCase> kControls = {
    {0, "Start=End", "start_end", {"Separated", "Start=End"}},
    {1, "Start Freq", "start_freq", {}},
    {2, "End Freq", "end_freq", {}},
    {3, "Attack", "attack", {}},
    {4, "Hold", "hold", {}},
    {5, "Decay", "decay", {}},
    {6, "Start Flip/Rnd", "start_flip_rnd", {"Sample&Hold", "Flip", "None"}},
    {7, "End Flip/Rnd", "end_flip_rnd", {"Sample&Hold", "Flip", "None"}},
    {8, "Filter Q", "filter_q", {}},
    {9, "LP <> HP", "lp_hp", {}},
    {10, "BP-Level", "bp_level", {}},
    {11, "Dry-Wet", "dry_wet", {}},
    {12, "Filter Vol", "filter_vol", {}},
    {13, "Clip", "clip", {"Off", "On"}},
    {14, "Dyna-Q", "dyna_q",
     {"Off", "During Hold", "During Decay", "Follow Frequency", "Follow Frequency Inverse"}},
    {15, "Trig Sync", "trig_sync",
     {"Audio", "Half Note", "Quarter Note", "Eighth Note", "Sixteenth Note", "From LFO"}},
    {16, "Threshold", "threshold", {}},
    {17, "Selectivity", "selectivity", {}},
    {18, "LFO Amount", "lfo_amount", {}},
    {19, "LFO Delay", "lfo_delay", {}},
    {20, "LFO Freq", "lfo_freq", {}},
    {21, "LFO Range", "lfo_range", {"Normal", "8x longer"}},
    {22, "LFO Freq Source", "lfo_freq_source",
     {"Manual", "Whole Note", "Half Note", "Quarter Note", "Eighth Note", "Sixteenth Note"}},
    {23, "LFO Sync", "lfo_sync", {"None", "Trigger", "Host, Bar"}},
    {24, "LFO Sync Flip", "lfo_sync_flip", {"Off", "On"}},
    {25, "Env Speed", "env_speed", {}},
    {26, "EnvMod", "envmod", {}},
    {27, "Midi Trig", "midi_trig", {"Off", "On"}},
    {28, "Midi Track", "midi_track", {"Off", "On"}},
    {29, "Midi Veloc", "midi_veloc", {"Off", "Filter Freq"}},
};

// Gives an empty string for a missing node, so that a comparison fails instead of reading null.
// The text is copied, so the result outlives the node; freeing the node stays with the caller.
std::string text(const LilvNode* node) { return node ? lilv_node_as_string(node) : ""; }

class Lv2Description : public ::testing::Test {
 protected:
  // The tests do not free the nodes this returns, unlike those that lilv's getters hand over to
  // the caller.
  const LilvNode* uri(const char* text) { return lv2.node(text); }

  Lv2Bundle lv2{DROVANELLE_LV2_BUNDLE};
  // Must stay declared after lv2: members are initialised in declaration order, and this one is
  // read from the loaded bundle.
  const LilvPlugin* plugin = lv2.plugin();
};

TEST_F(Lv2Description, AFilterPluginByVandrekWithTheUridMapAsItsOnlyRequirement) {
  ASSERT_NE(plugin, nullptr);
  LilvNode* name = lilv_plugin_get_name(plugin);
  EXPECT_EQ(text(name), "Drovanelle");
  lilv_node_free(name);
  LilvNode* author = lilv_plugin_get_author_name(plugin);
  EXPECT_EQ(text(author), "Vandrek");
  lilv_node_free(author);
  // The class and its URI still belong to lilv, so nothing is freed here, whereas the name and
  // author above are new nodes.
  EXPECT_STREQ(lilv_node_as_uri(lilv_plugin_class_get_uri(lilv_plugin_get_class(plugin))),
               LV2_CORE__FilterPlugin);

  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  // Asserted rather than expected, because the next check reads the first entry.
  ASSERT_EQ(lilv_nodes_size(required), 1u);
  EXPECT_STREQ(lilv_node_as_uri(lilv_nodes_get(required, lilv_nodes_begin(required))),
               LV2_URID__map);
  lilv_nodes_free(required);

  EXPECT_TRUE(lilv_plugin_has_latency(plugin));
  EXPECT_EQ(lilv_plugin_get_latency_port_index(plugin), static_cast<uint32_t>(kLatencyPort));
}

TEST_F(Lv2Description, ThirtyControlInputsInIndexOrderThenStereoAudioAndThreeAtomPorts) {
  ASSERT_NE(plugin, nullptr);
  const LilvNode* input = uri(LV2_CORE__InputPort);
  const LilvNode* output = uri(LV2_CORE__OutputPort);
  const LilvNode* control = uri(LV2_CORE__ControlPort);
  const LilvNode* audio = uri(LV2_CORE__AudioPort);
  const LilvNode* atom = uri("http://lv2plug.in/ns/ext/atom#AtomPort");
  // Counts the ports that have all the listed classes at once; the null pointer ends the list.
  EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, input, control, nullptr),
            static_cast<uint32_t>(kNumParams));
  EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, input, audio, nullptr), 2u);
  EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, output, audio, nullptr), 2u);
  EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, input, atom, nullptr), 2u);
  EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, output, atom, nullptr), 1u);
  // The counts above cover only chosen pairs of direction and type, so a surplus port of another
  // kind shows up only in this total.
  ASSERT_EQ(lilv_plugin_get_num_ports(plugin), static_cast<uint32_t>(kNumPorts));
  // The count alone would also hold with the controls scattered among the other ports. Hosts and
  // these tests use the parameter index as the port index, so each of the first ports must be a
  // control input.
  for (uint32_t i = 0; i < kNumParams; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    EXPECT_TRUE(lilv_port_is_a(plugin, port, input) && lilv_port_is_a(plugin, port, control)) << i;
  }
}

// Ardour connects an atom input that takes MIDI only where the track has MIDI
// and writes time:Position only to one that takes no MIDI: the host time and
// the editor's requests need the second kind. Symbols are what sessions keep.
TEST_F(Lv2Description, MidiAndHostTimeArriveOnSeparateAtomInputs) {
  ASSERT_NE(plugin, nullptr);
  struct AtomInputCase {
    uint32_t index;
    const char* symbol;
    bool takesMidi;
    bool takesPosition;
    // Whether the port has the lv2:control designation. The symbol is no guide to it: the MIDI
    // input is the one called "control", while the designation is on the time input.
    bool controlChannel;
  };
  const AtomInputCase cases[] = {
      {kMidiInPort, "control", true, false, false},
      {kTimeInPort, "time", false, true, true},
  };
  const LilvNode* supports = uri("http://lv2plug.in/ns/ext/atom#supports");
  const LilvNode* designation = uri(LV2_CORE__designation);
  for (const AtomInputCase& c : cases) {
    SCOPED_TRACE(c.symbol);
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, c.index);
    ASSERT_NE(port, nullptr);
    EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), c.symbol);
    EXPECT_TRUE(lilv_port_is_a(plugin, port, uri(LV2_CORE__InputPort)));
    // Lets a host leave either input unconnected.
    EXPECT_TRUE(lilv_port_has_property(plugin, port, uri(LV2_CORE__connectionOptional)));
    LilvNodes* kinds = lilv_port_get_value(plugin, port, supports);
    EXPECT_EQ(lilv_nodes_contains(kinds, uri("http://lv2plug.in/ns/ext/midi#MidiEvent")),
              c.takesMidi);
    EXPECT_EQ(lilv_nodes_contains(kinds, uri("http://lv2plug.in/ns/ext/time#Position")),
              c.takesPosition);
    lilv_nodes_free(kinds);
    LilvNodes* designations = lilv_port_get_value(plugin, port, designation);
    EXPECT_EQ(lilv_nodes_contains(designations, uri(LV2_CORE__control)), c.controlChannel);
    lilv_nodes_free(designations);
  }
}

// What a generic host UI builds its controls from.
TEST_F(Lv2Description, ControlsCarryTheCatalogueNamesRangeAndSwitchPositionsAsMenus) {
  ASSERT_NE(plugin, nullptr);
  PluginHost vst;
  const LilvNode* enumeration = uri(LV2_CORE__enumeration);
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.name);
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, c.index);
    LilvNode* name = lilv_port_get_name(plugin, port);
    EXPECT_EQ(text(name), c.name);
    lilv_node_free(name);
    // The symbol is borrowed from the port and not freed, unlike the name above.
    EXPECT_EQ(text(lilv_port_get_symbol(plugin, port)), c.symbol);

    // lilv creates these three nodes for the caller to free. Only the limits are checked here; the
    // default has its own test.
    LilvNode* def = nullptr;
    LilvNode* min = nullptr;
    LilvNode* max = nullptr;
    lilv_port_get_range(plugin, port, &def, &min, &max);
    EXPECT_EQ(lilv_node_as_float(min), 0.0f);
    EXPECT_EQ(lilv_node_as_float(max), 1.0f);
    lilv_node_free(def);
    lilv_node_free(min);
    lilv_node_free(max);

    // Keyed by value, so the order in which lilv lists the points does not matter. The keys must
    // match exactly, so the value written in the bundle has to parse to the same float as the
    // division below.
    std::map<float, std::string> points;
    LilvScalePoints* scalePoints = lilv_port_get_scale_points(plugin, port);
    LILV_FOREACH(scale_points, i, scalePoints) {
      const LilvScalePoint* point = lilv_scale_points_get(scalePoints, i);
      points[lilv_node_as_float(lilv_scale_point_get_value(point))] =
          text(lilv_scale_point_get_label(point));
    }
    // The map holds copies of the labels, so the points can go now.
    lilv_scale_points_free(scalePoints);
    std::map<float, std::string> expected;
    // With the six labels of Trig Sync, "Quarter Note" at p = 2 belongs to 2 / 5 = 0.4. Without
    // labels the loop does not run and the expected map stays empty. A single label would divide
    // zero by zero, so a row needs none or at least two.
    const auto n = static_cast<float>(c.positions.size());
    for (std::size_t p = 0; p < c.positions.size(); ++p)
      expected[static_cast<float>(p) / (n - 1.0f)] = c.positions[p];
    EXPECT_EQ(points, expected);
    EXPECT_EQ(lilv_port_has_property(plugin, port, enumeration), !c.positions.empty());
    // A menu entry selects what its label says: the VST 2.4 build shows the
    // label as the value text of the point's value.
    for (const auto& [value, label] : points) {
      // One instance serves all rows and keeps what earlier ones set, so each value is set right
      // before its text is read.
      vst.setParameter(static_cast<VstInt32>(c.index), value);
      EXPECT_EQ(vst.parameterDisplay(static_cast<VstInt32>(c.index)), label) << value;
    }
  }
}

// A host that applies only the defaults has the VST 2.4 build's start-up
// values, bit for bit.
TEST_F(Lv2Description, DefaultsReadBackAsTheStartUpProgramOfTheVstBuild) {
  ASSERT_NE(plugin, nullptr);
  PluginHost vst;
  // lilv fills one entry for every port, not just the controls, so the size is the full port
  // count. Minimum and maximum are not asked for.
  std::vector<float> defaults(lilv_plugin_get_num_ports(plugin));
  lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
  for (int32_t i = 0; i < kNumParams; ++i) {
    // Comparing bits also tells 0.0 from -0.0, which == takes as equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(defaults[static_cast<std::size_t>(i)]),
              std::bit_cast<uint32_t>(vst.getParameter(i)))
        << i;
    // Read as a double first, as some hosts do.
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<uint32_t>(i));
    LilvNode* def = nullptr;
    lilv_port_get_range(plugin, port, &def, nullptr, nullptr);
    // Going through double rounds twice, so the decimal in the bundle must be precise enough to
    // end on the same float this way too.
    EXPECT_EQ(static_cast<float>(std::strtod(lilv_node_as_string(def), nullptr)),
              vst.getParameter(i))
        << i;
    lilv_node_free(def);
  }
}

// One preset's values by port symbol, the key under which lilv reports them.
struct PresetValues {
  std::map<std::string, float> bySymbol;
};

// Called by lilv once for each port value of a state, with the PresetValues to fill as user. A
// value that is not the size of a float is left out, and the count of values checked later then
// falls short.
void collectPortValue(const char* symbol, void* user, const void* value, uint32_t size,
                      uint32_t) {
  if (size == sizeof(float))
    static_cast<PresetValues*>(user)->bySymbol[symbol] = *static_cast<const float*>(value);
}

// Works in two passes, because lilv's order of presets need not be the program order: first all
// presets are gathered by label, then each program looks its preset up by the name the VST build
// gives.
TEST_F(Lv2Description, TheEightFactoryProgramsArePresetsWithTheirNamesAndValues) {
  ASSERT_NE(plugin, nullptr);
  PluginHost vst;
  UridMap urids;  // for lilv's state reading
  const LilvNode* presetClass = uri(LV2_PRESETS__Preset);
  const LilvNode* label = uri("http://www.w3.org/2000/01/rdf-schema#label");
  LilvNodes* presets = lilv_plugin_get_related(plugin, presetClass);
  ASSERT_NE(presets, nullptr);
  EXPECT_EQ(lilv_nodes_size(presets), 8u);

  std::map<std::string, PresetValues> byName;
  LILV_FOREACH(nodes, i, presets) {
    const LilvNode* preset = lilv_nodes_get(presets, i);
    // The bundle's manifest may only point to a preset's own file; the label and the values can be
    // read once that file is loaded.
    lilv_world_load_resource(lv2.world(), preset);
    LilvNode* name = lilv_world_get(lv2.world(), preset, label, nullptr);
    LilvState* state = lilv_state_new_from_world(lv2.world(), urids.mapFeatureData(), preset);
    ASSERT_NE(state, nullptr);
    // Two presets with the same label would share one entry here, although the count of eight
    // above would still hold.
    lilv_state_emit_port_values(state, collectPortValue, &byName[text(name)]);
    lilv_state_free(state);
    lilv_node_free(name);
  }
  lilv_nodes_free(presets);

  for (int32_t program = 0; program < 8; ++program) {
    const std::string name = vst.programNameIndexed(program).first;
    SCOPED_TRACE(name);
    // Checked before the lookup below, since operator[] would quietly add an empty entry for an
    // unknown name.
    ASSERT_EQ(byName.count(name), 1u);
    const PresetValues& values = byName[name];
    // Together with the lookup of each symbol below, this rules out both missing and additional
    // values.
    ASSERT_EQ(values.bySymbol.size(), static_cast<std::size_t>(kNumParams));
    for (const ControlCase& c : kControls)
      EXPECT_EQ(std::bit_cast<uint32_t>(values.bySymbol.at(c.symbol)),
                std::bit_cast<uint32_t>(fProgramValues[program][c.index]))
          << c.symbol;
  }
}

}  // namespace
