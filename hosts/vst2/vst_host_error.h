// The one kind of failure the host-support library reports: a sentence that
// names the module and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

class VstHostError : public std::runtime_error {
 public:
  explicit VstHostError(const std::string& message) : std::runtime_error(message) {}
};
