// The operations a fuzz session is made of, each decoded from the input: what
// a host can do to an effect through its AEffect record. Each checks what a
// host relies on afterwards (texts within their bounds, output samples
// finite and not subnormal) and reports a finding otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/vst2/abi/vst2_abi.h"
#include "hosts/effect/channel_buffers.h"
#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/fuzz_reader.h"

// The longest block a session processes.
inline constexpr int kMaxFuzzFrames = 4096;

struct FuzzSession {
  FuzzSession(VstInstance& instance, FuzzReader& reader) : host(instance), in(reader) {}

  VstInstance& host;
  FuzzReader& in;
  VstTimeInfo time{};
  bool editorOpen = false;
  ChannelBuffers inputs{2, kMaxFuzzFrames};
  ChannelBuffers outputs{2, kMaxFuzzFrames};
  // Frames left to process; sessions end when it runs out, so that no input
  // takes long.
  long frameBudget = 1L << 16;

  bool going() const { return !in.empty() && frameBudget > 0; }
};

// Replays the whole input with the operations each target chooses from.
using FuzzOperation = void (*)(FuzzSession&);
void runFuzzSession(const uint8_t* data, std::size_t size, std::span<const FuzzOperation> operations);

// A parameter value: in range, at a switch position, one of the values no
// host should send, or any bit pattern at all.
float fuzzParameterValue(FuzzReader& in);
// Mostly 0..numParams-1, sometimes any index.
VstInt32 fuzzParameterIndex(FuzzReader& in, VstInt32 numParams);

void opSetParameter(FuzzSession& s);
void opReadParameterTexts(FuzzSession& s);
void opProgram(FuzzSession& s);
void opProgramName(FuzzSession& s);
// One block: its length, its input (decoded samples, special values or
// noise) and in place or separate buffers.
void opProcess(FuzzSession& s);
// A block cut into sub-blocks with parameter changes between them.
void opAutomatedBlock(FuzzSession& s);
void opMidiEvents(FuzzSession& s);
void opHostTime(FuzzSession& s);
// Sample rate, block size, suspend and resume.
void opSetUp(FuzzSession& s);
void opEditor(FuzzSession& s);
// Opcodes that take no structured pointer, with any index, value and opt.
void opOtherDispatcher(FuzzSession& s);
