// The one kind of failure the VST 3 host support reports: a sentence that
// names the module and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

class Vst3HostError : public std::runtime_error {
 public:
  explicit Vst3HostError(const std::string& message) : std::runtime_error(message) {}
};
