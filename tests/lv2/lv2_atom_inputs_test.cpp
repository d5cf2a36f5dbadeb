// Hosts route atom events to the plug-in's two atom inputs in different ways:
// Ardour connects the MIDI input only on a track with MIDI and writes the
// transport only to the input that takes no MIDI, an older host sends
// everything to the first input it finds. Each way must sound as the standard
// one, where MIDI goes to the MIDI input and the rest to the time input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include "engine/editor_messages.h"
#include "formats/lv2/lv2_uris.h"
#include "formats/lv2/port_indices.h"
#include "params/factory_programs.h"
#include "params/parameter_ids.h"
#include "tests/lv2/lv2_test_host.h"

namespace {

constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 64;
constexpr uint32_t kRuns = 400;
constexpr float kTempo = 128.0f;
constexpr int64_t kNoteFrame = 5;

enum class Input { kMidi, kTime, kNone };

struct RoutingCase {
  const char* name;
  bool withMidi;
  Input midiGoesTo;
  Input restGoesTo;
  // An input no event goes to is connected to an empty sequence, or left
  // unconnected.
  bool idleInputConnected;
};

// One run's events for one input, forged as a host does.
class SequenceWriter {
 public:
  explicit SequenceWriter(Lv2TestHost& host) : buffer(1024), mapHost(&host) {
    lv2_atom_forge_init(&forge, &map);
  }

  void begin() {
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(buffer.data()),
                              buffer.size() * sizeof(uint64_t));
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
  }
  void position(int64_t frame) {
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, frame);
    lv2_atom_forge_object(&forge, &object, 0, id(LV2_TIME__Position));
    lv2_atom_forge_key(&forge, id(LV2_TIME__bar));
    lv2_atom_forge_long(&forge, 0);
    lv2_atom_forge_key(&forge, id(LV2_TIME__barBeat));
    lv2_atom_forge_float(&forge, 0.0f);
    lv2_atom_forge_key(&forge, id(LV2_TIME__beatsPerBar));
    lv2_atom_forge_float(&forge, 4.0f);
    lv2_atom_forge_key(&forge, id(LV2_TIME__beatUnit));
    lv2_atom_forge_int(&forge, 4);
    lv2_atom_forge_key(&forge, id(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, kTempo);
    lv2_atom_forge_key(&forge, id(LV2_TIME__speed));
    lv2_atom_forge_float(&forge, 1.0f);
    lv2_atom_forge_pop(&forge, &object);
  }
  void object(int64_t frame, const char* type) {
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, frame);
    lv2_atom_forge_object(&forge, &object, 0, id(type));
    lv2_atom_forge_pop(&forge, &object);
  }
  void noteOn(int64_t frame) {
    const uint8_t bytes[3] = {0x90, 60, 100};
    lv2_atom_forge_frame_time(&forge, frame);
    lv2_atom_forge_atom(&forge, sizeof bytes, id(LV2_MIDI__MidiEvent));
    lv2_atom_forge_write(&forge, bytes, sizeof bytes);
  }
  void end() { lv2_atom_forge_pop(&forge, &sequence); }
  void* data() { return buffer.data(); }

 private:
  LV2_URID id(const char* uri) { return mapHost->map(uri); }

  std::vector<uint64_t> buffer;
  Lv2TestHost* mapHost;
  LV2_URID_Map map{this, [](LV2_URID_Map_Handle h, const char* uri) {
                     return static_cast<SequenceWriter*>(h)->mapHost->map(uri);
                   }};
  LV2_Atom_Forge forge{};
  LV2_Atom_Forge_Frame sequence{};
};

void setUp(Lv2TestHost& host) {
  for (uint32_t i = 0; i < kNumParams; ++i) host.setControl(i, fProgramValues[7][i]);
  host.setControl(kTrigSync, 0.4f);  // quarter-note grid
  host.setControl(kMidiTrig, 1.0f);
  host.activate();
}

struct Rendered {
  std::vector<float> left;
  std::vector<float> right;
  // The editor's tempo after the first run: the position at its frame 0
  // counts for the whole run, whichever input the run's other events came on.
  bool tempoShownAtOnce = false;
};

std::vector<float> signal(uint32_t seed) {
  std::vector<float> out(kBlock * kRuns);
  uint32_t state = seed;
  for (std::size_t i = 0; i < out.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    out[i] = 0.2f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
  }
  return out;
}

// The standard routing, through the host's own event calls.
Rendered renderStandard(bool withMidi, bool withTime) {
  Rendered r{signal(1), signal(2)};
  Lv2TestHost host(kRate);
  setUp(host);
  for (uint32_t run = 0; run < kRuns; ++run) {
    if (run == 0) {
      if (withTime) {
        Lv2TimePosition p;
        p.bar = 0;
        p.barBeat = 0.0;
        p.beatsPerBar = 4.0f;
        p.beatUnit = 4;
        p.beatsPerMinute = kTempo;
        p.speed = 1.0f;
        host.addPosition(0, p);
      }
      if (withMidi) host.addMidi(kNoteFrame, {0x90, 60, 100});
      host.addObject(kBlock - 1, lv2_uris::kEditorOpened);
    }
    host.run(r.left.data() + run * kBlock, r.right.data() + run * kBlock, kBlock);
    if (run == 0)
      for (const auto& m : host.messages())
        r.tempoShownAtOnce = r.tempoShownAtOnce || (m.index == kTempoDisplay && m.value == kTempo);
  }
  return r;
}

Rendered renderRouted(const RoutingCase& c) {
  Rendered r{signal(1), signal(2)};
  Lv2TestHost host(kRate);
  setUp(host);
  SequenceWriter midiInput(host), timeInput(host);
  for (uint32_t run = 0; run < kRuns; ++run) {
    midiInput.begin();
    timeInput.begin();
    SequenceWriter* midiTarget = c.midiGoesTo == Input::kMidi ? &midiInput : &timeInput;
    SequenceWriter* restTarget = c.restGoesTo == Input::kMidi ? &midiInput : &timeInput;
    if (run == 0) {
      restTarget->position(0);
      if (c.withMidi) midiTarget->noteOn(kNoteFrame);
      restTarget->object(kBlock - 1, lv2_uris::kEditorOpened);
    }
    midiInput.end();
    timeInput.end();
    const bool midiUsed = c.restGoesTo == Input::kMidi || (c.withMidi && c.midiGoesTo == Input::kMidi);
    const bool timeUsed = c.restGoesTo == Input::kTime || (c.withMidi && c.midiGoesTo == Input::kTime);
    lilv_instance_connect_port(host.lilvInstance(), kMidiInPort,
                               midiUsed || c.idleInputConnected ? midiInput.data() : nullptr);
    lilv_instance_connect_port(host.lilvInstance(), kTimeInPort,
                               timeUsed || c.idleInputConnected ? timeInput.data() : nullptr);
    host.run(r.left.data() + run * kBlock, r.right.data() + run * kBlock, kBlock);
    if (run == 0)
      for (const auto& m : host.messages())
        r.tempoShownAtOnce = r.tempoShownAtOnce || (m.index == kTempoDisplay && m.value == kTempo);
  }
  return r;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class Lv2AtomRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(Lv2AtomRouting, SoundsAndShowsTheTempoAsTheStandardRouting) {
  const RoutingCase& c = GetParam();
  const Rendered expected = renderStandard(c.withMidi, true);
  // The grid and the note must matter, or the comparison proves nothing.
  ASSERT_FALSE(sameBits(expected.left, renderStandard(c.withMidi, false).left));
  ASSERT_TRUE(expected.tempoShownAtOnce);

  const Rendered routed = renderRouted(c);
  EXPECT_TRUE(sameBits(routed.left, expected.left));
  EXPECT_TRUE(sameBits(routed.right, expected.right));
  EXPECT_TRUE(routed.tempoShownAtOnce);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, Lv2AtomRouting,
    testing::Values(
        // Ardour on an audio track: a scratch sequence on the MIDI input.
        RoutingCase{"AudioTrackTimeOnItsOwnInput", false, Input::kMidi, Input::kTime, true},
        RoutingCase{"MidiTrackBothInputs", true, Input::kMidi, Input::kTime, true},
        RoutingCase{"EverythingOnTheMidiInput", true, Input::kMidi, Input::kMidi, false},
        RoutingCase{"EverythingOnTheTimeInput", true, Input::kTime, Input::kTime, false}),
    [](const testing::TestParamInfo<RoutingCase>& param) { return std::string(param.param.name); });

}  // namespace
