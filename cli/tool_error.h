// The one kind of failure the tool reports: a sentence for the user, printed as
// a single line on standard error before the tool exits with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>

class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

// A mistake in the command line itself; the tool exits with status 2 for it
// instead of 1 so that scripts can tell the two apart.
class UsageError : public ToolError {
 public:
  explicit UsageError(const std::string& message) : ToolError(message) {}
};
