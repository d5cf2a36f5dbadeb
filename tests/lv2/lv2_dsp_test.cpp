// The DSP module as hosts run it, against the VST 2.4 build loaded through its
// entry point and dispatcher: the same settings, audio, MIDI and host time
// give the same samples, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include "params/factory_programs.h"
#include "engine/editor_messages.h"
#include "formats/lv2/lv2_uris.h"
#include "params/parameter_ids.h"
#include "plugin/plugin_state.h"
#include "tests/lv2/lv2_test_host.h"
#include "tests/support/plugin_host.h"

namespace {

// Decaying noise bursts on a quiet sine: transients the detector triggers on.
std::vector<float> testSignal(std::size_t frames, uint32_t seed) {
  std::vector<float> out(frames);
  uint32_t state = seed;
  float envelope = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    if (i % 9000 == 0) envelope = 0.9f;
    envelope *= 0.9995f;
    state = state * 1664525u + 1013904223u;
    const float noise = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    out[i] = envelope * noise +
             0.05f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 220.0 *
                                                 static_cast<double>(i) / 44100.0));
  }
  return out;
}

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

Stereo testInput(std::size_t frames) { return {testSignal(frames, 1), testSignal(frames, 2)}; }

// The first frame at which two outputs differ in their bits, or -1.
long firstDifference(const Stereo& a, const Stereo& b) {
  if (a.left.size() != b.left.size()) return 0;
  for (std::size_t i = 0; i < a.left.size(); ++i) {
    if (std::bit_cast<uint32_t>(a.left[i]) != std::bit_cast<uint32_t>(b.left[i]) ||
        std::bit_cast<uint32_t>(a.right[i]) != std::bit_cast<uint32_t>(b.right[i]))
      return static_cast<long>(i);
  }
  return -1;
}

bool silent(const Stereo& s) {
  for (float v : s.left)
    if (v != 0.0f) return false;
  return true;
}

// As a VST 2.4 host sets an effect up: rate, block size, resume, then the
// program.
void startVst(PluginHost& vst, float rate, VstInt32 blockSize, VstInt32 program) {
  vst.startProcessing(rate, blockSize);
  vst.dispatch(effSetProgram, 0, program);
}

void setProgramPorts(Lv2TestHost& host, int32_t program) {
  for (uint32_t i = 0; i < kNumParams; ++i) host.setControl(i, fProgramValues[program][i]);
}

bool hasMessage(const std::vector<Lv2TestHost::Message>& messages, int32_t index, float value) {
  for (const auto& m : messages)
    if (m.index == index && m.value == value) return true;
  return false;
}

TEST(Lv2Dsp, InstantiateFailsCleanlyWithoutTheUridMap) {
  Lv2TestHost host(44100.0, false);
  EXPECT_FALSE(host.instantiated());
}

struct ProgramCase {
  const char* name;
  int32_t program;
};

class Lv2OneFrameRuns : public testing::TestWithParam<ProgramCase> {};

// A careless host: one frame per run, no atom ports at all.
TEST_P(Lv2OneFrameRuns, SoundAsTheVstBuildAtBlockSizeOneWithoutHostTime) {
  const int32_t program = GetParam().program;
  const Stereo input = testInput(22050);

  Stereo vstOut = input;
  PluginHost vst;
  startVst(vst, 44100.0f, 1, program);
  vst.processStereo(vstOut.left, vstOut.right, 1);

  Stereo lv2Out = input;
  Lv2TestHost host;
  ASSERT_TRUE(host.instantiated());
  host.connectAtomPorts(false, false);
  setProgramPorts(host, program);
  host.activate();
  host.runStereo(lv2Out.left, lv2Out.right, 1);

  EXPECT_FALSE(silent(lv2Out));
  EXPECT_EQ(firstDifference(vstOut, lv2Out), -1);
  EXPECT_EQ(host.latency(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, Lv2OneFrameRuns,
                         testing::Values(ProgramCase{"StartUp", kUserProgramRow},
                                         ProgramCase{"BanjoPluck", 0},
                                         ProgramCase{"BrassyAttack", 1},
                                         ProgramCase{"AttackDecay", 2},
                                         ProgramCase{"DelayedLfo", 3},
                                         ProgramCase{"BrennFilter", 4},
                                         ProgramCase{"StepFilter", 5},
                                         ProgramCase{"LightenUp", 6},
                                         ProgramCase{"TranceGroove", 7}),
                         [](const auto& test) { return std::string(test.param.name); });

// A host that applies only the defaults and never sets a program: the VST 2.4
// build as constructed and resumed.
TEST(Lv2Dsp, DefaultsAloneSoundAsTheVstBuildsStartUpProgram) {
  const Stereo input = testInput(22050);
  Stereo vstOut = input;
  PluginHost vst;
  vst.startProcessing(44100.0f, 256);
  vst.processStereo(vstOut.left, vstOut.right, 256);

  Stereo lv2Out = input;
  Lv2TestHost host;
  host.activate();
  host.runStereo(lv2Out.left, lv2Out.right, 256);
  EXPECT_EQ(firstDifference(vstOut, lv2Out), -1);
}

struct MidiNote {
  int64_t frame;
  std::vector<uint8_t> bytes;
};

// At a run's first frame a message acts as the VST 2.4 build's messages of the
// same block do (that build takes a block's events before its first sample,
// whatever their deltaFrames).
TEST(Lv2Dsp, MidiAtTheStartOfARunActsAsTheVstBuildsMidiOfTheSameBlock) {
  constexpr uint32_t kBlock = 256;
  const std::vector<MidiNote> notes = {
      {256, {0x90, 72, 100}},  {1024, {0xE0, 0x00, 0x60}}, {1536, {0x91, 48, 127}},
      {1536, {0x80, 48, 0}},   {4096, {0xB0, 101, 0}},     {4096, {0xB0, 100, 0}},
      {4096, {0xB0, 6, 12}},   {4352, {0xE0, 0x7F, 0x7F}}, {8960, {0x90, 60, 1}},
      {12032, {0xC0, 5}},      {15104, {0xB0, 123, 0}},
  };
  const Stereo input = testInput(86 * kBlock);

  Stereo vstOut = input;
  PluginHost vst;
  startVst(vst, 44100.0f, kBlock, 2);
  vst.setParameter(kMidiTrig, 1.0f);
  vst.setParameter(kMidiTrack, 1.0f);
  vst.setParameter(kMidiVeloc, 1.0f);

  Stereo lv2Out = input;
  Lv2TestHost host;
  setProgramPorts(host, 2);
  host.setControl(kMidiTrig, 1.0f);
  host.setControl(kMidiTrack, 1.0f);
  host.setControl(kMidiVeloc, 1.0f);
  host.activate();

  for (std::size_t start = 0; start < input.left.size(); start += kBlock) {
    std::vector<VstMidiEvent> block;
    for (const MidiNote& note : notes) {
      if (note.frame != static_cast<int64_t>(start)) continue;
      VstMidiEvent event{};
      for (std::size_t b = 0; b < note.bytes.size(); ++b)
        event.midiData[b] = static_cast<char>(note.bytes[b]);
      block.push_back(event);
      host.addMidi(0, note.bytes);
    }
    if (!block.empty()) vst.sendMidi(block);
    float* channels[2] = {vstOut.left.data() + start, vstOut.right.data() + start};
    vst.processReplacing(channels, channels, kBlock);
    host.run(lv2Out.left.data() + start, lv2Out.right.data() + start, kBlock);
  }
  EXPECT_EQ(firstDifference(vstOut, lv2Out), -1);
}

// Inside a run a message acts at its own frame: a note that triggers a sweep
// changes the output from that sample on, and not a sample before.
TEST(Lv2Dsp, MidiInsideARunActsAtItsFrame) {
  constexpr uint32_t kBlock = 1024;
  Stereo tone{std::vector<float>(4 * kBlock), std::vector<float>(4 * kBlock)};
  for (std::size_t i = 0; i < tone.left.size(); ++i) {
    tone.left[i] = 0.25f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    tone.right[i] = tone.left[i];
  }
  const auto render = [&](std::optional<int64_t> noteFrame) {
    Stereo out = tone;
    Lv2TestHost host;
    setProgramPorts(host, 0);
    host.setControl(kMidiTrig, 1.0f);
    host.setControl(kThreshold, 1.0f);  // no triggers from the audio
    host.activate();
    for (std::size_t start = 0; start < out.left.size(); start += kBlock) {
      if (noteFrame && *noteFrame >= static_cast<int64_t>(start) &&
          *noteFrame < static_cast<int64_t>(start + kBlock))
        host.addMidi(*noteFrame - static_cast<int64_t>(start), {0x90, 60, 100});
      host.run(out.left.data() + start, out.right.data() + start, kBlock);
    }
    return out;
  };
  const Stereo plain = render(std::nullopt);
  EXPECT_EQ(firstDifference(plain, render(2 * kBlock + 300)), 2 * kBlock + 300);
  EXPECT_EQ(firstDifference(plain, render(kBlock + 1)), kBlock + 1);
}

// 48 kHz at 87.890625 beats per minute is 32768 samples a beat, so both the
// host's positions and the plug-in's own count between them are exact.
constexpr double kRate = 48000.0;
constexpr float kTempo = 87.890625f;
constexpr double kSamplesPerBeat = 32768.0;

VstTimeInfo vstTime(double ppq) {
  VstTimeInfo info{};
  info.sampleRate = kRate;
  info.ppqPos = ppq;
  info.tempo = kTempo;
  info.barStartPos = std::floor(ppq / 4.0) * 4.0;
  info.timeSigNumerator = 4;
  info.timeSigDenominator = 4;
  info.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
               kVstTimeSigValid;
  return info;
}

// The host sends one time:Position and lets the transport roll: every fetch
// the engine makes later sees the position of its own frame, as a VST 2.4
// host's time at that block.
TEST(Lv2Dsp, HostTimeBetweenPositionsMovesOnWithTheFrames) {
  constexpr uint32_t kBlock = 64;
  constexpr double kStartBeat = 1.25;
  const Stereo input = testInput(48000);

  Stereo vstOut = input;
  PluginHost vst;
  startVst(vst, static_cast<float>(kRate), kBlock, 7);
  vst.setParameter(kTrigSync, 0.4f);  // quarter-note grid
  vst.setParameter(kLfoFreqSource, 0.6f);
  vst.setParameter(kLfoSync, 1.0f);  // restart at every bar

  Stereo lv2Out = input;
  Lv2TestHost host(kRate);
  setProgramPorts(host, 7);
  host.setControl(kTrigSync, 0.4f);
  host.setControl(kLfoFreqSource, 0.6f);
  host.setControl(kLfoSync, 1.0f);
  host.activate();
  Lv2TimePosition position;
  position.bar = 0;
  position.barBeat = kStartBeat;
  position.beatsPerBar = 4.0f;
  position.beatUnit = 4;
  position.beatsPerMinute = kTempo;
  position.speed = 1.0f;
  host.addPosition(0, position);
  host.addObject(0, lv2_uris::kEditorOpened);

  bool tempoSent = false;
  for (std::size_t start = 0; start < input.left.size(); start += kBlock) {
    vst.setTimeInfo(vstTime(kStartBeat + static_cast<double>(start) / kSamplesPerBeat));
    float* channels[2] = {vstOut.left.data() + start, vstOut.right.data() + start};
    vst.processReplacing(channels, channels, kBlock);
    host.run(lv2Out.left.data() + start, lv2Out.right.data() + start, kBlock);
    tempoSent = tempoSent || hasMessage(host.messages(), kTempoDisplay, kTempo);
  }
  EXPECT_TRUE(tempoSent);
  EXPECT_EQ(firstDifference(vstOut, lv2Out), -1);
}

// A position that arrives inside a run counts from its own frame: the fetch at
// the run's first frame still finds none.
TEST(Lv2Dsp, APositionCountsFromItsFrameAndNoneMeansNoTimeInformation) {
  Lv2TestHost host;
  host.activate();
  std::vector<float> left(64, 0.1f), right(64, 0.1f);
  Lv2TimePosition position;
  position.bar = 3;
  position.barBeat = 0.0;
  position.beatsPerBar = 3.0f;
  position.beatUnit = 4;
  position.beatsPerMinute = 100.0f;
  position.speed = 1.0f;
  host.addObject(0, lv2_uris::kEditorOpened);
  host.addPosition(10, position);
  host.run(left.data(), right.data(), 64);
  EXPECT_TRUE(hasMessage(host.messages(), kTempoDisplay, 0.0f));
  EXPECT_FALSE(hasMessage(host.messages(), kTempoDisplay, 100.0f));
  // Without time information the engine asks again after 0.1 s.
  bool tempoSent = false;
  for (int run = 0; run < 80 && !tempoSent; ++run) {
    host.run(left.data(), right.data(), 64);
    tempoSent = hasMessage(host.messages(), kTempoDisplay, 100.0f);
  }
  EXPECT_TRUE(tempoSent);
}

// What the VST 2.4 build reports to its host with the automate call goes to
// the editor through the atom output; the host keeps its own port value.
TEST(Lv2Dsp, LinkedChangesReachTheAtomOutput) {
  Lv2TestHost host;
  host.activate();
  std::vector<float> left(32, 0.0f), right(32, 0.0f);
  host.addObject(0, lv2_uris::kEditorOpened);
  host.run(left.data(), right.data(), 32);

  host.setControl(kStartIsEnd, 1.0f);
  host.run(left.data(), right.data(), 32);
  EXPECT_TRUE(hasMessage(host.messages(), kStartFreq, fProgramValues[kUserProgramRow][kEndFreq]));

  host.setControl(kStartFreq, 0.3f);
  host.run(left.data(), right.data(), 32);
  EXPECT_TRUE(hasMessage(host.messages(), kEndFreq, 0.3f));

  host.setControl(kHold, 0.1f);
  host.run(left.data(), right.data(), 32);
  host.setControl(kAttack, 1.0f);
  host.run(left.data(), right.data(), 32);
  const std::vector<Lv2TestHost::Message> pushed = host.messages();
  EXPECT_TRUE(hasMessage(pushed, kDecay, 0.83f) || hasMessage(pushed, kHold, 0.25f));
  EXPECT_TRUE(hasMessage(pushed, kHold, 0.25f));
  EXPECT_EQ(host.control(kHold), 0.1f);
}

TEST(Lv2Dsp, AnOpenedEditorGetsTheEngineValuesAndTheTempo) {
  Lv2TestHost host;
  host.activate();
  std::vector<float> left(32, 0.0f), right(32, 0.0f);
  host.setControl(kStartIsEnd, 1.0f);
  host.run(left.data(), right.data(), 32);
  host.addObject(0, lv2_uris::kEditorOpened);
  host.run(left.data(), right.data(), 32);
  const std::vector<Lv2TestHost::Message> sent = host.messages();
  for (int32_t i = 0; i < kNumParams; ++i) {
    bool found = false;
    for (const auto& m : sent) found = found || m.index == i;
    EXPECT_TRUE(found) << i;
  }
  // Start=End moved the start frequency to the end frequency.
  EXPECT_TRUE(hasMessage(sent, kStartFreq, fProgramValues[kUserProgramRow][kEndFreq]));
  // The request comes before the run's audio, whose start reads the host time.
  EXPECT_TRUE(hasMessage(sent, kTempoDisplay, 0.0f));
  host.run(left.data(), right.data(), 32);
  EXPECT_FALSE(hasMessage(host.messages(), kTempoDisplay, 0.0f));
}

// As the VST 2.4 editor drops the engine's messages while its window is
// closed, the plug-in sends none without an open editor.
TEST(Lv2Dsp, MessagesFlowOnlyWhileTheEditorIsOpen) {
  Lv2TestHost host;
  host.activate();
  Stereo signal = testInput(4096);
  const auto messagesOfRun = [&](std::size_t start) {
    host.run(signal.left.data() + start, signal.right.data() + start, 1024);
    return host.messages().size();
  };
  EXPECT_EQ(messagesOfRun(0), 0u);
  host.addObject(0, lv2_uris::kEditorOpened);
  EXPECT_GT(messagesOfRun(1024), static_cast<std::size_t>(kNumParams));
  host.addObject(0, lv2_uris::kEditorClosed);
  EXPECT_EQ(messagesOfRun(2048), 0u);
  EXPECT_EQ(messagesOfRun(3072), 0u);
}

// A host may run no frames to hand over control values between blocks; the
// engine then waits for the next real block, where it also reads the host
// time.
TEST(Lv2Dsp, ARunOfNoFramesOnlyTakesThePortsIn) {
  Lv2TestHost host;
  host.activate();
  std::vector<float> left(64, 0.1f), right(64, 0.1f);
  host.addObject(0, lv2_uris::kEditorOpened);
  host.setControl(kStartIsEnd, 1.0f);
  host.run(left.data(), right.data(), 0);
  const std::vector<Lv2TestHost::Message> taken = host.messages();
  EXPECT_TRUE(hasMessage(taken, kStartFreq, fProgramValues[kUserProgramRow][kEndFreq]));
  EXPECT_FALSE(hasMessage(taken, kTempoDisplay, 0.0f));
  host.run(left.data(), right.data(), 64);
  EXPECT_TRUE(hasMessage(host.messages(), kTempoDisplay, 0.0f));
}

struct CarelessCase {
  const char* name;
  bool eventsConnected;
  bool messagesConnected;
  uint32_t messageCapacity;
  uint32_t frames;
};

class Lv2CarelessHost : public testing::TestWithParam<CarelessCase> {};

// Unconnected or empty atom ports and an output too small for any message:
// the full sound all the same, and whatever is written is a valid sequence.
TEST_P(Lv2CarelessHost, GetsTheFullSoundAndAValidOutput) {
  const CarelessCase& c = GetParam();
  const Stereo input = testInput(8192);
  Stereo reference = input;
  {
    Lv2TestHost host;
    host.activate();
    host.runStereo(reference.left, reference.right, c.frames);
  }
  Stereo out = input;
  Lv2TestHost host;
  host.connectAtomPorts(c.eventsConnected, c.messagesConnected);
  host.setMessageCapacity(c.messageCapacity);
  host.activate();
  host.addObject(0, lv2_uris::kEditorOpened);
  const std::size_t total = out.left.size();
  for (std::size_t start = 0; start < total; start += c.frames) {
    host.run(out.left.data() + start, out.right.data() + start, c.frames);
    if (c.messagesConnected && c.messageCapacity >= 16) {
      ASSERT_TRUE(host.messageSequenceValid());
    }
  }
  EXPECT_EQ(firstDifference(reference, out), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lv2CarelessHost,
    testing::Values(CarelessCase{"NoAtomPorts", false, false, 0, 128},
                    CarelessCase{"NoEventInput", false, true, 1 << 16, 128},
                    CarelessCase{"NoMessageOutput", true, false, 0, 128},
                    CarelessCase{"EmptyOutputCapacity", true, true, 0, 128},
                    CarelessCase{"RoomForHeaderOnly", true, true, 16, 128},
                    CarelessCase{"RoomForOneMessage", true, true, 100, 512},
                    CarelessCase{"OneFrameRuns", true, true, 1 << 16, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// The ports alone cannot bring back what linking made of them: set hold and
// then attack, and replaying the port values in index order pulls the attack
// down again. The saved state carries the engine's values.
TEST(Lv2State, RestoringTheSavedStateBringsTheSoundBackExactly) {
  std::vector<float> left(64, 0.0f), right(64, 0.0f);
  Lv2TestHost original;
  original.activate();
  original.setControl(kHold, 0.1f);
  original.run(left.data(), right.data(), 64);
  original.setControl(kAttack, 1.0f);
  original.run(left.data(), right.data(), 64);

  LilvState* state = lilv_state_new_from_instance(
      original.bundle().plugin(), original.lilvInstance(),
      static_cast<LV2_URID_Map*>(original.features()[0]->data),
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  ASSERT_NE(state, nullptr);

  const auto render = [](Lv2TestHost& host) {
    Stereo out = testInput(22050);
    host.runStereo(out.left, out.right, 256);
    return out;
  };
  const auto portsOf = [&original](Lv2TestHost& host) {
    for (uint32_t i = 0; i < kNumParams; ++i) host.setControl(i, original.control(i));
  };

  Lv2TestHost restored;
  restored.activate();
  lilv_state_restore(state, restored.lilvInstance(), nullptr, nullptr, 0, nullptr);
  portsOf(restored);
  restored.run(left.data(), right.data(), 64);
  restored.run(left.data(), right.data(), 64);

  Lv2TestHost portsOnly;
  portsOnly.activate();
  portsOf(portsOnly);
  portsOnly.run(left.data(), right.data(), 64);
  portsOnly.run(left.data(), right.data(), 64);

  const Stereo expected = render(original);
  EXPECT_EQ(firstDifference(expected, render(restored)), -1);
  EXPECT_NE(firstDifference(expected, render(portsOnly)), -1);
  lilv_state_free(state);
}

// The plug-in's state interface over properties kept here, by key.
class PropertyStore {
 public:
  struct Property {
    uint32_t type;
    std::vector<uint8_t> bytes;
  };

  LV2_State_Status save(Lv2TestHost& host) {
    return interfaceOf(host)->save(handleOf(host), store, this, 0, nullptr);
  }
  LV2_State_Status restore(Lv2TestHost& host) {
    return interfaceOf(host)->restore(handleOf(host), retrieve, this, 0, nullptr);
  }

  std::map<uint32_t, Property> properties;

 private:
  static const LV2_State_Interface* interfaceOf(Lv2TestHost& host) {
    return static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(host.lilvInstance(), LV2_STATE__interface));
  }
  static LV2_Handle handleOf(Lv2TestHost& host) {
    return lilv_instance_get_handle(host.lilvInstance());
  }

  static LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value,
                                size_t size, uint32_t type, uint32_t) {
    const auto* bytes = static_cast<const uint8_t*>(value);
    static_cast<PropertyStore*>(handle)->properties[key] = {type, {bytes, bytes + size}};
    return LV2_STATE_SUCCESS;
  }
  static const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                              uint32_t* flags) {
    auto& properties = static_cast<PropertyStore*>(handle)->properties;
    const auto found = properties.find(key);
    if (found == properties.end()) return nullptr;
    *size = found->second.bytes.size();
    *type = found->second.type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return found->second.bytes.data();
  }
};

// An instance whose ports alone cannot bring back its sound: hold set, then an
// attack that pushes it up.
void linkedSession(Lv2TestHost& host) {
  std::vector<float> left(64, 0.0f), right(64, 0.0f);
  host.activate();
  host.setControl(kHold, 0.1f);
  host.run(left.data(), right.data(), 64);
  host.setControl(kAttack, 1.0f);
  host.run(left.data(), right.data(), 64);
}

Stereo render(Lv2TestHost& host) {
  Stereo out = testInput(22050);
  host.runStereo(out.left, out.right, 256);
  return out;
}

// The ports of portsFrom, then as many frames as linkedSession runs.
Stereo renderAfterRestore(Lv2TestHost& host, const Lv2TestHost& portsFrom) {
  std::vector<float> left(64, 0.0f), right(64, 0.0f);
  for (uint32_t i = 0; i < kNumParams; ++i) host.setControl(i, portsFrom.control(i));
  host.run(left.data(), right.data(), 64);
  host.run(left.data(), right.data(), 64);
  return render(host);
}

// Sessions saved before the state blob kept the engine's 30 values as a
// vector of floats; they still restore the sound.
TEST(Lv2State, SessionsSavedBeforeTheBlobStillRestore) {
  Lv2TestHost original;
  linkedSession(original);
  PropertyStore saved;
  ASSERT_EQ(saved.save(original), LV2_STATE_SUCCESS);
  const auto& blob = saved.properties.at(original.map(lv2_uris::kStateSetting)).bytes;
  PluginSetting setting;
  ASSERT_EQ(decodeSetting(blob, setting), StateRefusal::kAccepted);

  struct {
    LV2_Atom_Vector_Body body;
    float values[kNumParams];
  } vector{{sizeof(float), original.map(LV2_ATOM__Float)}, {}};
  std::memcpy(vector.values, setting.values, sizeof vector.values);
  const auto* vectorBytes = reinterpret_cast<const uint8_t*>(&vector);
  PropertyStore older;
  older.properties[original.map(lv2_uris::kStateParameters)] = {
      original.map(LV2_ATOM__Vector), {vectorBytes, vectorBytes + sizeof vector}};
  const uint32_t portsKey = original.map(lv2_uris::kStatePortValues);
  older.properties[portsKey] = saved.properties.at(portsKey);

  Lv2TestHost restored;
  restored.activate();
  ASSERT_EQ(older.restore(restored), LV2_STATE_SUCCESS);
  Lv2TestHost portsOnly;
  portsOnly.activate();

  const Stereo expected = render(original);
  EXPECT_EQ(firstDifference(expected, renderAfterRestore(restored, original)), -1);
  EXPECT_NE(firstDifference(expected, renderAfterRestore(portsOnly, original)), -1);
}

// The editor's scale a session kept goes back to the editor when it opens;
// without one, nothing is sent.
TEST(Lv2State, TheEditorsScaleComesBackWhenTheEditorOpens) {
  for (const float kept : {0.0f, 2.0f}) {
    Lv2TestHost original;
    linkedSession(original);
    PropertyStore saved;
    ASSERT_EQ(saved.save(original), LV2_STATE_SUCCESS);
    std::vector<uint8_t>& blob = saved.properties.at(original.map(lv2_uris::kStateSetting)).bytes;
    PluginSetting setting;
    ASSERT_EQ(decodeSetting(blob, setting), StateRefusal::kAccepted);
    setting.editorScale = kept;
    const PluginStateBlob edited = encodeSetting(setting);
    blob.assign(edited.begin(), edited.end());

    Lv2TestHost restored;
    restored.activate();
    ASSERT_EQ(saved.restore(restored), LV2_STATE_SUCCESS);
    restored.addObject(0, lv2_uris::kEditorOpened);
    std::vector<float> left(64, 0.0f), right(64, 0.0f);
    restored.run(left.data(), right.data(), 64);
    bool sent = false;
    for (const Lv2TestHost::Message& m : restored.messages())
      sent = sent || m.index == lv2_uris::kStoredEditorScaleIndex;
    EXPECT_EQ(sent, kept > 0.0f) << kept;
    EXPECT_EQ(hasMessage(restored.messages(), lv2_uris::kStoredEditorScaleIndex, 2.0f),
              kept == 2.0f);
  }
}

TEST(Lv2State, ARefusedBlobChangesNothing) {
  Lv2TestHost original;
  linkedSession(original);
  PropertyStore saved;
  ASSERT_EQ(saved.save(original), LV2_STATE_SUCCESS);
  saved.properties.at(original.map(lv2_uris::kStateSetting)).bytes[0] ^= 0xFF;

  Lv2TestHost target;
  target.activate();
  target.setControl(kFilterQ, 0.2f);
  EXPECT_NE(saved.restore(target), LV2_STATE_SUCCESS);
  Lv2TestHost untouched;
  untouched.activate();
  untouched.setControl(kFilterQ, 0.2f);
  EXPECT_EQ(firstDifference(renderAfterRestore(untouched, untouched),
                            renderAfterRestore(target, untouched)),
            -1);
}

}  // namespace
