// Fuzz target: everything a host can do, in any order: parameters, programs
// and their names, texts, set-up, audio blocks, MIDI, host time, the editor
// offscreen, and the remaining dispatcher opcodes.
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/session_ops.h"

namespace {

constexpr FuzzOperation kOperations[] = {
    opSetParameter, opReadParameterTexts, opProgram, opProgramName, opProcess, opAutomatedBlock,
    opMidiEvents,   opHostTime,           opSetUp,   opEditor,      opOtherDispatcher,
};

}  // namespace

void fuzzInput(const uint8_t* data, std::size_t size) { runFuzzSession(data, size, kOperations); }
