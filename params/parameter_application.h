// Turns one parameter change into engine settings: stores the value, derives
// what the audio path reads, and keeps linked parameters consistent. Runs on
// whichever thread changes a parameter.
#pragma once

#include <cstdint>

class SorvoEngine;

// Told of every linked parameter a change moves, at the moment it moves.
class LinkedParameterListener {
 public:
  virtual void linkedParameterChanged(int32_t index, float value) = 0;

 protected:
  ~LinkedParameterListener() = default;
};

// One change of parameter index (0..29; other indices are ignored) to value:
// stores it, derives the settings the audio path reads, moves and reports the
// linked parameters, and publishes the change to the audio thread. Keeping a
// program's values and telling the editor are the caller's part.
void applyParameter(SorvoEngine& engine, int32_t index, float value,
                    LinkedParameterListener& listener);
