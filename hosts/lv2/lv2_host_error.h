// The one kind of failure the LV2 host-support library reports: a sentence
// that names the bundle and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

class Lv2HostError : public std::runtime_error {
 public:
  explicit Lv2HostError(const std::string& message) : std::runtime_error(message) {}
};
