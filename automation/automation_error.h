// A mistake in an automation request: where it is (the file or option and the
// key within it) and why it cannot be used. The command line reports it as
// "WHERE: KEY: REASON" with exit status 2.
#pragma once

#include <stdexcept>
#include <string>

class AutomationError : public std::runtime_error {
 public:
  AutomationError(std::string where, std::string key, std::string reason)
      : std::runtime_error(where + ": " + (key.empty() ? "" : key + ": ") + reason),
        whereText(std::move(where)),
        keyText(std::move(key)),
        reasonText(std::move(reason)) {}

  const std::string& where() const { return whereText; }
  const std::string& key() const { return keyText; }
  const std::string& reason() const { return reasonText; }

 private:
  std::string whereText;
  std::string keyText;
  std::string reasonText;
};
