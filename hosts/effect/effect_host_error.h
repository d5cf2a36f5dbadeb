// The one kind of failure a format's loader reports: a sentence for the user
// that names the plug-in and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

class EffectHostError : public std::runtime_error {
 public:
  explicit EffectHostError(const std::string& message) : std::runtime_error(message) {}
};
