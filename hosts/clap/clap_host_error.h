// The one kind of failure the CLAP host library reports: a sentence that
// names the module or plug-in and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

class ClapHostError : public std::runtime_error {
 public:
  explicit ClapHostError(const std::string& message) : std::runtime_error(message) {}
};
