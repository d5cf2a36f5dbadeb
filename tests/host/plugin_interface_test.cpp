// The plug-in as a host sees it: identity, capabilities, parameter and program
// texts, linked-parameter notifications and the block frame, all through
// VSTPluginMain and the dispatcher of the built shared object.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/plugin_host.h"

namespace {

// Loads the built plug-in through PluginHost and checks what comes back: record fields, texts,
// parameter values, recorded host callbacks and output samples. Each test constructs its own host,
// so edits and filter state do not carry over from one test to the next. Tests that count
// callbacks call clearCalls() right before the step they measure, because earlier steps may have
// called the host too. The processing tests build their input with Signal and noise(), start the
// host at a rate, set parameters, and only then run blocks.
constexpr VstInt32 kStartIsEnd = 0, kStartFreq = 1, kEndFreq = 2, kAttack = 3, kHold = 4,
                   kDecay = 5, kFilterQ = 8, kLpHp = 9, kBpLevel = 10, kDryWet = 11,
                   kFilterVol = 12, kClip = 13;

TEST(PluginEntry, HostWithoutVersionGetsNoEffect) {
  // The second argument is the version the host reports; with 0 the entry point must return a null
  // effect.
  PluginHost host(PluginHost::defaultPluginPath(), 0);
  EXPECT_EQ(host.effect(), nullptr);
}

TEST(PluginEntry, ExportsOnlyTheEntryPoints) {
  PluginHost host;
  ASSERT_NE(host.effect(), nullptr);
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so the host above
  // must still be alive here. The handle adds a reference, which dlclose() gives back without
  // unloading the host's copy.
  void* library = dlopen(PluginHost::defaultPluginPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  EXPECT_NE(dlsym(library, "VSTPluginMain"), nullptr);
  EXPECT_NE(dlsym(library, "main_macho"), nullptr);
  dlclose(library);
}

TEST(PluginIdentity, RecordAndTexts) {
  PluginHost host;
  AEffect* e = host.effect();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_EQ(e->uniqueID, fourCharCode('q', 'T', '7', 'w'));
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->numParams, 30);
  EXPECT_EQ(e->numPrograms, 16);
  EXPECT_TRUE(e->flags & effFlagsHasEditor);
  EXPECT_TRUE(e->flags & effFlagsCanReplacing);
  EXPECT_FALSE(e->flags & effFlagsProgramChunks);
  EXPECT_FALSE(e->flags & effFlagsCanDoubleReplacing);
  EXPECT_FALSE(e->flags & effFlagsIsSynth);
  EXPECT_EQ(e->processDoubleReplacing, nullptr);
  EXPECT_NE(e->processReplacing, nullptr);
  EXPECT_EQ(host.effectText(effGetEffectName), "Drovanelle");
  EXPECT_EQ(host.effectText(effGetProductString), "Drovanelle");
  EXPECT_EQ(host.effectText(effGetVendorString), "Vandrek");
  EXPECT_EQ(host.dispatch(effGetPlugCategory), 1);
  EXPECT_EQ(host.dispatch(effGetVstVersion), 2400);
  // No chunk is offered, in line with the cleared effFlagsProgramChunks above. The opcode after it
  // is an unknown one, which must be answered with 0 as well.
  EXPECT_EQ(host.dispatch(effGetChunk), 0);
  EXPECT_EQ(host.dispatch(12345), 0);
}

TEST(PluginIdentity, EveryParameterCanBeAutomated) {
  PluginHost host;
  for (VstInt32 i = 0; i < 30; ++i) EXPECT_EQ(host.dispatch(effCanBeAutomated, i), 1) << i;
  EXPECT_EQ(host.dispatch(effCanBeAutomated, 30), 0);
  EXPECT_EQ(host.dispatch(effCanBeAutomated, -1), 0);
}

TEST(PluginIdentity, CanDoAnswers) {
  PluginHost host;
  // The rows answered with 0 pin down an exact, case-sensitive match of the whole string: "plugAs"
  // is only the start of a known text, "2in2outx" runs past one, and "ReceiveVstTimeInfo" differs
  // in its first letter.
  const struct {
    const char* text;
    VstIntPtr answer;
  } cases[] = {
      {"plugAsChannelInsert", 1}, {"plugAsSend", 1},          {"mixDryWet", 1},
      {"2in2out", 1},             {"1in1out", 1},             {"1in2out", 1},
      {"receiveVstEvents", 1},    {"receiveVstMidiEvent", 1}, {"receiveVstTimeInfo", 1},
      {"bypass", 0},              {"plugAs", 0},              {"2in2outx", 0},
      {"ReceiveVstTimeInfo", 0},  {"", 0},                    {"sendVstMidiEvent", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(host.canDo(c.text), c.answer) << c.text;
}

TEST(PluginIdentity, ResumeAsksForMidi) {
  PluginHost host;
  // Drops what the plug-in asked for while it was being constructed, so the single request counted
  // below comes from startProcessing().
  host.clearCalls();
  host.startProcessing();
  const auto calls = host.calls(audioMasterWantMidi);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value, 1);
}

TEST(PluginParameters, NamesAndLabels) {
  PluginHost host;
  // Trailing spaces are part of the expected names, and "Env Speed" is the one without. The
  // longest, "LFO Freq Source ", has 16 characters, so a buffer for it needs 17 bytes with the
  // terminator.
  const char* names[30] = {
      "Start=End ",  "Start Freq ", "End Freq ",   "Attack ",     "Hold ",
      "Decay ",      "Start Flip/Rnd ", "End Flip/Rnd ", "Filter Q ", "LP <> HP ",
      "BP-Level ",   "Dry-Wet ",    "Filter Vol ", "Clip ",       "Dyna-Q ",
      "Trig Sync ",  "Threshold ",  "Selectivity ", "LFO Amount ", "LFO Delay ",
      "LFO Freq ",   "LFO Range ",  "LFO Freq Source ", "LFO Sync ", "LFO Sync Flip ",
      "Env Speed",   "EnvMod ",     "Midi Trig ",  "Midi Track ", "Midi Veloc ",
  };
  for (VstInt32 i = 0; i < 30; ++i) {
    EXPECT_EQ(host.parameterName(i), names[i]) << i;
    const std::string label = host.parameterLabel(i);
    if (i == 12 || i == 16)
      EXPECT_EQ(label, "%") << i;
    else if (i == 20)
      EXPECT_EQ(label, "Hz");
    else
      EXPECT_EQ(label, "    ") << i;
  }
  // Unlike names and displays, a label is written even for an index outside 0..29: the same four
  // spaces that unitless parameters get.
  EXPECT_EQ(host.parameterLabel(30), "    ");
  EXPECT_EQ(host.parameterLabel(-1), "    ");
}

TEST(PluginParameters, OutOfRangeIndicesLeaveBuffersUntouched) {
  PluginHost host;
  for (VstInt32 opcode : {effGetParamName, effGetParamDisplay}) {
    for (VstInt32 index : {30, -1, 1000}) {
      char buffer[64];
      // The fill byte shows whether anything was written. An empty string would already change
      // buffer[0] through its terminator, so the check tells "no text" from "empty text".
      std::memset(buffer, PluginHost::kUntouched, sizeof buffer);
      host.dispatch(opcode, index, 0, buffer);
      EXPECT_EQ(buffer[0], PluginHost::kUntouched) << opcode << " " << index;
    }
  }
  EXPECT_EQ(host.getParameter(30), 0.0f);
  EXPECT_EQ(host.getParameter(-1), 0.0f);
}

TEST(PluginParameters, TextsStayWithinTheConventionalBound) {
  PluginHost host;
  // Besides ordinary values these include ones a display cannot format briefly: 1e30 in fixed
  // notation has 31 digits before the point, and NaN and infinity have no digits at all.
  const float values[] = {0.0f, 0.01f, 0.5f, 0.99f, 1.0f, -7.0f, 1e30f, NAN, INFINITY};
  for (VstInt32 i = 0; i < 30; ++i) {
    for (float v : values) {
      host.setParameter(i, v);
      char buffer[256];
      std::memset(buffer, PluginHost::kUntouched, sizeof buffer);
      host.dispatch(effGetParamDisplay, i, 0, buffer);
      // Bytes from kVstParamTextBytes on must keep the fill, so a text and its terminator have to
      // fit below that bound whatever the value.
      for (std::size_t k = kVstParamTextBytes; k < sizeof buffer; ++k)
        ASSERT_EQ(buffer[k], PluginHost::kUntouched) << "index " << i << " value " << v;
    }
  }
}

TEST(PluginParameters, DisplayTexts) {
  PluginHost host;
  host.startProcessing(44100.0f);
  // Values sit on and beside the switching points. Parameter 6 reads "Sample&Hold" at 0.49, "Flip"
  // from 0.5 to 0.99 and "None" only at 1.0, while Start=End is still "Separated" at exactly 0.5.
  // Numbers show the scaling: 0.12 becomes 12.00 for parameter 16, and parameter 26 maps 0 to
  // -1.00 and 0.5 to 0.00. The padding spaces count in the comparison.
  const struct {
    VstInt32 index;
    float value;
    const char* text;
  } cases[] = {
      {kStartIsEnd, 0.5f, "Separated"}, {kStartIsEnd, 0.7f, "Start=End"},
      {kStartIsEnd, 0.0f, "Separated"}, {kStartFreq, 0.3f, "  0.30  "},
      {kClip, 0.01f, "On"},             {kClip, 0.0f, "Off"},
      {14, 0.99f, "Follow Frequency"},  {14, 1.0f, "Follow Frequency Inverse"},
      {15, 0.99f, "Sixteenth Note"},    {15, 1.0f, "From LFO"},
      {6, 1.0f, "None"},                {6, 0.5f, "Flip"},
      {6, 0.99f, "Flip"},               {6, 0.49f, "Sample&Hold"},
      {6, 0.0f, "Sample&Hold"},         {16, 0.12f, "  12.00   "},
      {kFilterVol, 0.48f, "  48.00  "}, {26, 0.5f, "  0.00  "},
      {26, 0.0f, "  -1.00  "},          {29, 1.0f, "Filter Freq"},
      {28, 0.01f, "On"},                {21, 1.0f, "8x longer"},
      {23, 1.0f, "Host, Bar"},          {22, 0.6f, "Quarter Note"},
  };
  for (const auto& c : cases) {
    host.setParameter(c.index, c.value);
    EXPECT_EQ(host.parameterDisplay(c.index), c.text) << c.index << " at " << c.value;
  }
}

TEST(PluginParameters, LinkedChangesAreReportedInOrder) {
  PluginHost host;
  // These two edits fix the starting point and may move the attack themselves, hence the
  // clearCalls() after them.
  host.setParameter(kHold, 0.1f);
  host.setParameter(kDecay, 0.2f);
  host.clearCalls();
  // The results fit a limit of attack at four times hold and decay: attack 1.0 lifts both 0.2 and
  // 0.1 to 0.25. Decay is reported before hold, and the attack itself is not reported, since the
  // host set it.
  host.setParameter(kAttack, 1.0f);
  auto automate = host.calls(audioMasterAutomate);
  ASSERT_EQ(automate.size(), 2u);
  EXPECT_EQ(automate[0].index, kDecay);
  EXPECT_FLOAT_EQ(automate[0].opt, 0.25f);
  EXPECT_EQ(automate[1].index, kHold);
  EXPECT_FLOAT_EQ(automate[1].opt, 0.25f);

  host.clearCalls();
  // The same limit from the other side: hold 0.05 pulls the attack down to 4 * 0.05 = 0.2. Decay
  // stays at 0.25, as lowering the attack does not undo the earlier lift.
  host.setParameter(kHold, 0.05f);
  automate = host.calls(audioMasterAutomate);
  ASSERT_EQ(automate.size(), 1u);
  EXPECT_EQ(automate[0].index, kAttack);
  EXPECT_FLOAT_EQ(automate[0].opt, 0.2f);
  EXPECT_FLOAT_EQ(host.getParameter(kDecay), 0.25f);

  host.clearCalls();
  // The end frequency is set first because switching on Start=End copies it to the start
  // frequency. The one report covers both calls, so the end frequency edit alone triggers none.
  host.setParameter(kEndFreq, 0.8f);
  host.setParameter(kStartIsEnd, 1.0f);
  automate = host.calls(audioMasterAutomate);
  ASSERT_EQ(automate.size(), 1u);
  EXPECT_EQ(automate[0].index, kStartFreq);
  EXPECT_FLOAT_EQ(automate[0].opt, 0.8f);
  EXPECT_EQ(host.getParameter(kStartIsEnd), 1.0f);
}

TEST(PluginPrograms, StartsOnTheFirstUserProgram) {
  PluginHost host;
  EXPECT_EQ(host.dispatch(effGetProgram), 8);
  // An unnamed user program has two texts: the current name counts from 1 over the whole bank
  // (index 8 gives "User9"), the indexed name counts from 0 within the user programs, with a space
  // (8 - 8 gives "User 0").
  EXPECT_EQ(host.programName(), "User9");
  EXPECT_FLOAT_EQ(host.getParameter(kDecay), 0.83f);
  EXPECT_FLOAT_EQ(host.getParameter(kStartFreq), 0.62f);
  EXPECT_EQ(host.programNameIndexed(8), (std::pair<std::string, bool>{"User 0", true}));
  EXPECT_EQ(host.programNameIndexed(15), (std::pair<std::string, bool>{"User 7", true}));
  EXPECT_EQ(host.programNameIndexed(4), (std::pair<std::string, bool>{"Brenn Filter", true}));
  EXPECT_EQ(host.programNameIndexed(0), (std::pair<std::string, bool>{"Banjo Pluck", true}));
}

TEST(PluginPrograms, IndexedNameOutsideTheBankWritesNothing) {
  PluginHost host;
  for (VstInt32 index : {16, -1}) {
    char buffer[64];
    std::memset(buffer, PluginHost::kUntouched, sizeof buffer);
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, index, -1, buffer), 0);
    EXPECT_EQ(buffer[0], PluginHost::kUntouched);
  }
}

TEST(PluginPrograms, SwitchingAppliesTheProgram) {
  PluginHost host;
  host.dispatch(effSetProgram, 0, 5);
  EXPECT_EQ(host.dispatch(effGetProgram), 5);
  EXPECT_EQ(host.programName(), "Step Filter");
  EXPECT_EQ(host.getParameter(kStartIsEnd), 1.0f);
  EXPECT_FLOAT_EQ(host.getParameter(kStartFreq), 0.37f);
  EXPECT_FLOAT_EQ(host.getParameter(kEndFreq), 0.37f);
  EXPECT_EQ(host.parameterDisplay(6), "Sample&Hold");
  EXPECT_EQ(host.parameterDisplay(7), "Sample&Hold");
  EXPECT_EQ(host.parameterDisplay(kClip), "On");
  EXPECT_EQ(host.parameterDisplay(15), "From LFO");
}

TEST(PluginPrograms, EditsStayWithTheirProgram) {
  PluginHost host;
  host.dispatch(effSetProgram, 0, 2);
  // Program 3 must still show its own 0.5 after this edit, and program 2 must bring back 0.9, so
  // edits are kept in the program rather than in one shared set.
  host.setParameter(kFilterQ, 0.9f);
  host.dispatch(effSetProgram, 0, 3);
  EXPECT_FLOAT_EQ(host.getParameter(kFilterQ), 0.5f);
  host.dispatch(effSetProgram, 0, 2);
  EXPECT_FLOAT_EQ(host.getParameter(kFilterQ), 0.9f);
}

TEST(PluginPrograms, OutOfRangeProgramChangesNothing) {
  PluginHost host;
  host.setParameter(kFilterQ, 0.3f);
  // The last value has only zeros in its low 32 bits. Narrowed before the range check it would
  // select program 0, so the check has to see the full pointer-sized value.
  for (VstIntPtr program : {VstIntPtr{16}, VstIntPtr{-1}, VstIntPtr{1} << 32}) {
    host.dispatch(effSetProgram, 0, program);
    EXPECT_EQ(host.dispatch(effGetProgram), 8);
    EXPECT_FLOAT_EQ(host.getParameter(kFilterQ), 0.3f);
  }
}

TEST(PluginPrograms, Renaming) {
  PluginHost host;
  host.dispatch(effSetProgram, 0, 12);
  char name[] = "Wobble";
  host.dispatch(effSetProgramName, 0, 0, name);
  EXPECT_EQ(host.programName(), "Wobble");
  EXPECT_EQ(host.programNameIndexed(12).first, "Wobble");
  EXPECT_EQ(host.programNameIndexed(13).first, "User 5");

  char longName[] = "An extremely long program name that no host would send";
  host.dispatch(effSetProgramName, 0, 0, longName);
  // Only the first 23 characters are kept, which with the terminator make 24 bytes.
  EXPECT_EQ(host.programName(), std::string(longName, 23));

  // The exact name "User" brings back the numbered texts, 12 + 1 in "User13" and 12 - 8 in "User
  // 4". A longer name that merely begins with it, like "User2" below, is stored as given.
  char user[] = "User";
  host.dispatch(effSetProgramName, 0, 0, user);
  EXPECT_EQ(host.programName(), "User13");
  EXPECT_EQ(host.programNameIndexed(12).first, "User 4");

  char userPrefix[] = "User2";
  host.dispatch(effSetProgramName, 0, 0, userPrefix);
  EXPECT_EQ(host.programName(), "User2");
}

// Stereo block processing through the plug-in.
struct Signal {
  std::vector<float> left, right;
  explicit Signal(std::size_t frames, float value = 0.0f) : left(frames, value), right(frames, value) {}
};

// Hands over the signals from their first sample as one block. The frame count goes through
// unchecked, so zero and negative counts reach the plug-in, and a positive one must not exceed the
// length of either signal.
void process(PluginHost& host, Signal& in, Signal& out, VstInt32 frames) {
  float* inputs[2] = {in.left.data(), in.right.data()};
  float* outputs[2] = {out.left.data(), out.right.data()};
  host.processReplacing(inputs, outputs, frames);
}

// The fixed seed makes each call return the same samples, within -0.5 to 0.5. Both channels draw
// in turn from one sequence, so they differ, and a mix-up of left and right would show.
Signal noise(std::size_t frames) {
  Signal s(frames);
  uint32_t state = 12345;
  for (std::size_t i = 0; i < frames; ++i) {
    state = state * 1664525u + 1013904223u;
    s.left[i] = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f * 0.5f;
    state = state * 1664525u + 1013904223u;
    s.right[i] = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f * 0.5f;
  }
  return s;
}

TEST(PluginProcessing, InPlaceEqualsSeparateBuffers) {
  PluginHost separate, inPlace;
  separate.startProcessing();
  inPlace.startProcessing();
  const Signal input = noise(44100);
  Signal a = input, out(44100), b = input;
  // 100 blocks of 441 frames cover the 44100 exactly. With the same pointers for input and output,
  // a frame's input must be read before its output is written, or the two hosts drift apart.
  for (std::size_t start = 0; start < 44100; start += 441) {
    float* in[2] = {a.left.data() + start, a.right.data() + start};
    float* o[2] = {out.left.data() + start, out.right.data() + start};
    separate.processReplacing(in, o, 441);
    float* same[2] = {b.left.data() + start, b.right.data() + start};
    inPlace.processReplacing(same, same, 441);
  }
  EXPECT_EQ(out.left, b.left);
  EXPECT_EQ(out.right, b.right);
  // Without this check, a plug-in that merely copied its input would pass the two comparisons
  // above.
  EXPECT_NE(out.left, input.left);
}

TEST(PluginProcessing, DryWetZeroPassesInputExactlyAfterTheSlew) {
  PluginHost host;
  host.startProcessing(44100.0f);
  host.setParameter(kFilterVol, 1.0f);
  host.setParameter(kDryWet, 0.0f);
  Signal input = noise(4096), output(4096);
  process(host, input, output, 4096);
  // 1.0 to 0.0 in steps of 88.2/44100 takes 501 samples.
  EXPECT_NE(output.left[400], input.left[400]);
  // Each step is 0.002, so 500 of them would do in exact arithmetic and rounding costs one more.
  // Index 500 is the 501st sample, the first that must be bit-exact; at index 400 about a fifth of
  // the filtered signal is still mixed in.
  for (std::size_t i = 500; i < 4096; ++i) {
    ASSERT_EQ(output.left[i], input.left[i]) << i;
    ASSERT_EQ(output.right[i], input.right[i]) << i;
  }
}

TEST(PluginProcessing, SoftClipLimitsAboveFullScale) {
  PluginHost host;
  host.startProcessing(44100.0f);
  // Pure low-pass at unity gain settles to the input for a constant signal.
  host.setParameter(kLpHp, 0.0f);
  host.setParameter(kBpLevel, 0.0f);
  host.setParameter(kFilterVol, 0.5f);
  host.setParameter(kClip, 1.0f);
  Signal input(88200, 3.0f), output(88200);
  process(host, input, output, 88200);
  // Exact equality works although the filter only approaches 3.0: beyond full scale the clipper
  // returns one constant, about 0.5333. The unclipped case further down needs a tolerance instead.
  EXPECT_EQ(output.left.back(), 1.0f - 0.46666669845581055f);
  EXPECT_EQ(output.right.back(), 1.0f - 0.46666669845581055f);
  Signal negative(88200, -3.0f);
  // The same host goes on from its settled positive state, so the two seconds of input also have
  // to carry the filter across to -3.
  process(host, negative, output, 88200);
  EXPECT_EQ(output.left.back(), -1.0f + 0.46666669845581055f);

  host.setParameter(kClip, 0.0f);
  process(host, input, output, 88200);
  EXPECT_NEAR(output.left.back(), 3.0f, 1e-3f);
}

TEST(PluginProcessing, EmptyAndNegativeBlocksTouchNothingButStillFetchTime) {
  PluginHost host;
  host.startProcessing();
  for (VstInt32 frames : {0, -5}) {
    // The calls must be cleared before the resume, and each frame count needs its own resume, for
    // exactly one time request to be found per pass.
    host.clearCalls();
    host.dispatch(effMainsChanged, 0, 1);  // resume makes the next block fetch time
    // The output holds 7.0, which the input never contains, so any written sample shows. A count
    // of -5 taken as unsigned would run far past these 16 samples.
    Signal input(16, 0.25f), output(16, 7.0f);
    process(host, input, output, frames);
    EXPECT_EQ(output.left, std::vector<float>(16, 7.0f));
    EXPECT_EQ(output.right, std::vector<float>(16, 7.0f));
    const auto timeRequests = host.calls(audioMasterGetTime);
    ASSERT_EQ(timeRequests.size(), 1u) << frames;
    EXPECT_EQ(timeRequests[0].value, 0x2E00);
  }
}

}  // namespace
