// A file written under a temporary name beside its destination and renamed
// into place only when everything succeeded, so that a failed or interrupted
// run leaves neither a half-written file nor a clobbered old one.
#pragma once

#include <string>

class PendingOutput {
 public:
  // Creates the temporary file next to destination, keeping its extension
  // (some writers choose the format by it). Throws ToolError.
  explicit PendingOutput(const std::string& destination);
  // Removes the temporary file unless commit() succeeded.
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  const std::string& temporaryPath() const { return temporary; }
  const std::string& destinationPath() const { return destination; }
  // The open descriptor of the temporary file; the caller takes it over.
  int takeDescriptor();
  // Renames the temporary file onto the destination. Throws ToolError.
  void commit();

 private:
  std::string destination;
  std::string temporary;
  int descriptor = -1;
  int cleanupSlot = -1;
  bool committed = false;
};

// Removes the temporary files that pending outputs for destination left
// behind in a process that was killed before it could clean up.
void removeAbandonedTemporaries(const std::string& destination);

// True when both names lead to the same file: by device and inode when both
// exist, otherwise by their absolute, normalised paths.
bool namesSameFile(const std::string& a, const std::string& b);
