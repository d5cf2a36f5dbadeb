// Fuzz target: MIDI event lists and host time answers of any content between
// audio blocks, with the parameters (MIDI switches and tempo-synced modes
// among them) set along the way.
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/session_ops.h"

namespace {

constexpr FuzzOperation kOperations[] = {
    opMidiEvents, opMidiEvents, opHostTime, opHostTime, opProcess, opSetParameter, opSetUp,
};

}  // namespace

void fuzzInput(const uint8_t* data, std::size_t size) { runFuzzSession(data, size, kOperations); }
