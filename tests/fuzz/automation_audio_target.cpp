// Fuzz target: parameter values of any bit pattern, program changes and
// set-up changes between and within audio blocks of any length and content.
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/session_ops.h"

namespace {

constexpr FuzzOperation kOperations[] = {
    opSetParameter, opSetParameter, opProcess, opAutomatedBlock, opAutomatedBlock, opProgram, opSetUp,
};

}  // namespace

void fuzzInput(const uint8_t* data, std::size_t size) { runFuzzSession(data, size, kOperations); }
