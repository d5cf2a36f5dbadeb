// Counts heap allocations while a watch is armed. Linked into a test
// executable, it replaces the global allocation functions; their exported
// definitions are what a loaded plug-in binds to as well, so allocations made
// inside the plug-in count too.
#pragma once

#include <string>

class AllocationWatch {
 public:
  // Arms the count from zero.
  AllocationWatch();
  ~AllocationWatch() { stop(); }
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  void stop();
  int count() const;
  // How many of the first recorded allocations were asked for by code in the
  // file whose path ends with the given name.
  int fromLibrary(const std::string& name) const;
};
