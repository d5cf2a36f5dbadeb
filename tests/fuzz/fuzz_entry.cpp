/*
 * Hands libFuzzer's input to the target's fuzzInput and returns 0.
 */
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzInput(data, size);
  return 0;
}
