// The input function of a fuzz target: libFuzzer calls it through
// LLVMFuzzerTestOneInput (fuzz_entry.cpp), the regression replay through its
// own main (replay_main.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

void fuzzInput(const uint8_t* data, std::size_t size);
