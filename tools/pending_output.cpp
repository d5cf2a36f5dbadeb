/*
 * Writes a result under a temporary name beside its destination and renames it on commit, so that
 * a failed render leaves the destination as it was. The constructor creates the file and enters
 * its name in a static table; takeDescriptor hands the open file to a writer, and commit or the
 * destructor settles what becomes of it. A signal handler reads the same table to delete the files
 * of an interrupted process.
 */
#include "tools/pending_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/tool_error.h"

namespace {

// Temporary files to remove when the user interrupts a render (Ctrl-C, a
// terminated pipeline). The handler may only use async-signal-safe calls, so
// the names live in fixed buffers prepared before they are armed.
constexpr int kCleanupSlots = 4;
std::array<std::array<char, 4096>, kCleanupSlots> cleanupNames{};
// Nonzero means the name in the same slot is complete and its file should go.
std::array<volatile std::sig_atomic_t, kCleanupSlots> cleanupArmed{};

extern "C" void removeTemporariesAndDie(int signalNumber) {
  for (int i = 0; i < kCleanupSlots; ++i) {
    if (cleanupArmed[static_cast<std::size_t>(i)] != 0) {
      unlink(cleanupNames[static_cast<std::size_t>(i)].data());
    }
  }
  // With the default action restored, raising the signal again ends the process by that signal,
  // which its parent can see.
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void installCleanupHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    // A signal the caller ignores (nohup, a shell's background job) stays
    // ignored: the render is meant to survive it.
    if (std::signal(signalNumber, removeTemporariesAndDie) == SIG_IGN) {
      std::signal(signalNumber, SIG_IGN);
    }
  }
}

int armCleanup(const std::string& path) {
  installCleanupHandlers();
  for (int i = 0; i < kCleanupSlots; ++i) {
    auto& name = cleanupNames[static_cast<std::size_t>(i)];
    // The strict comparison leaves room for the terminating zero.
    if (cleanupArmed[static_cast<std::size_t>(i)] == 0 && path.size() < name.size()) {
      std::memcpy(name.data(), path.c_str(), path.size() + 1);
      // Armed only after the name is copied, so the handler never reads half a name.
      cleanupArmed[static_cast<std::size_t>(i)] = 1;
      return i;
    }
  }
  // No free slot, or too long a path: the destructor still removes the file, but the handler does
  // not know it.
  return -1;
}

void disarmCleanup(int slot) {
  if (slot >= 0) cleanupArmed[static_cast<std::size_t>(slot)] = 0;
}

// The mode a newly created file would get, or the existing file's mode, so the
// renamed result looks like a file written in place.
mode_t modeForNewFile(const std::string& destination) {
  struct stat existing {};
  if (stat(destination.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // The mask can only be read by setting it, hence the second call to put it back. A mask of 022
  // gives 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The temporary name beside a destination is ".<name>.drovanelle-XXXXXX<extension>",
// the Xs filled by mkstemps.
constexpr const char* kTemporaryMark = ".drovanelle-";
constexpr std::size_t kTemporaryRandomLength = 6;

// A bare "out.wav" has no parent path and means the current folder.
std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

PendingOutput::PendingOutput(const std::string& path) : destination(path) {
  struct stat existing {};
  if (stat(destination.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    throw ToolError("the output " + destination + " is a directory");
  }
  const std::filesystem::path target(destination);
  const std::string extension = target.extension().string();
  const std::string fileName = target.filename().string();
  const std::string randomPart(kTemporaryRandomLength, 'X');
  std::string pattern =
      (folderOf(target) / ("." + fileName + kTemporaryMark + randomPart + extension)).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps overwrites the Xs in place, so it needs a writable buffer, and the suffix length to
  // find them before the extension.
  descriptor = mkstemps(name.data(), static_cast<int>(extension.size()));
  if (descriptor < 0) {
    throw ToolError("cannot create a file beside " + destination + ": " + std::strerror(errno));
  }
  temporary = name.data();
  cleanupSlot = armCleanup(temporary);
  // mkstemps creates the file with mode 0600, which the rename would otherwise carry over to the
  // destination.
  fchmod(descriptor, modeForNewFile(destination));
}

PendingOutput::~PendingOutput() {
  if (descriptor >= 0) close(descriptor);
  if (!committed) unlink(temporary.c_str());
  // Disarmed last, so that a signal arriving before the unlink still removes the file.
  disarmCleanup(cleanupSlot);
}

// From here on the caller must close the descriptor; commit and the destructor see -1 and leave it
// alone.
int PendingOutput::takeDescriptor() {
  const int taken = descriptor;
  descriptor = -1;
  return taken;
}

void PendingOutput::commit() {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
  // On failure committed stays false, so the destructor deletes the temporary file.
  if (std::rename(temporary.c_str(), destination.c_str()) != 0) {
    throw ToolError("cannot write " + destination + ": " + std::strerror(errno));
  }
  committed = true;
}

// Also matches the temporary file of a PendingOutput still open for this destination, so call it
// before creating one.
void removeAbandonedTemporaries(const std::string& destination) {
  const std::filesystem::path target(destination);
  const std::string destinationName = target.filename().string();
  const std::string prefix = "." + destinationName + kTemporaryMark;
  const std::string extension = target.extension().string();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), error)) {
    const std::string name = entry.path().filename().string();
    // For "out.wav" the name must have 20 + 6 + 4 = 30 characters; the six random ones are not
    // compared.
    if (name.size() == prefix.size() + kTemporaryRandomLength + extension.size() &&
        name.starts_with(prefix) && name.ends_with(extension)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

// Device and inode numbers see through links when both files exist; otherwise the resolved paths
// are compared.
bool namesSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  std::error_code ignored;
  return std::filesystem::weakly_canonical(a, ignored) ==
         std::filesystem::weakly_canonical(b, ignored);
}
