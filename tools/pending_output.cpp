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

#include "tools/tool_error.h"

namespace {

// Temporary files to remove when the user interrupts a render (Ctrl-C, a
// terminated pipeline). The handler may only use async-signal-safe calls, so
// the names live in fixed buffers prepared before they are armed.
constexpr int kCleanupSlots = 4;
std::array<std::array<char, 4096>, kCleanupSlots> cleanupNames{};
std::array<volatile std::sig_atomic_t, kCleanupSlots> cleanupArmed{};

extern "C" void removeTemporariesAndDie(int signalNumber) {
  for (int i = 0; i < kCleanupSlots; ++i) {
    if (cleanupArmed[static_cast<std::size_t>(i)] != 0) {
      unlink(cleanupNames[static_cast<std::size_t>(i)].data());
    }
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void installCleanupHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    std::signal(signalNumber, removeTemporariesAndDie);
  }
}

int armCleanup(const std::string& path) {
  installCleanupHandlers();
  for (int i = 0; i < kCleanupSlots; ++i) {
    auto& name = cleanupNames[static_cast<std::size_t>(i)];
    if (cleanupArmed[static_cast<std::size_t>(i)] == 0 && path.size() < name.size()) {
      std::memcpy(name.data(), path.c_str(), path.size() + 1);
      cleanupArmed[static_cast<std::size_t>(i)] = 1;
      return i;
    }
  }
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
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

PendingOutput::PendingOutput(const std::string& path) : destination(path) {
  struct stat existing {};
  if (stat(destination.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    throw ToolError("the output " + destination + " is a directory");
  }
  const std::filesystem::path target(destination);
  const std::string extension = target.extension().string();
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // ".NAME.drovanelle-XXXXXX.EXT", appended piece by piece: GCC 12 takes a
  // chain of + on temporaries for an overlapping copy (-Wrestrict).
  std::string hiddenName = ".";
  hiddenName.append(target.filename().string());
  hiddenName.append(".drovanelle-XXXXXX");
  hiddenName.append(extension);
  std::string pattern = (folder / hiddenName).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor = mkstemps(name.data(), static_cast<int>(extension.size()));
  if (descriptor < 0) {
    throw ToolError("cannot create a file beside " + destination + ": " + std::strerror(errno));
  }
  temporary = name.data();
  cleanupSlot = armCleanup(temporary);
  fchmod(descriptor, modeForNewFile(destination));
}

PendingOutput::~PendingOutput() {
  if (descriptor >= 0) close(descriptor);
  if (!committed) unlink(temporary.c_str());
  disarmCleanup(cleanupSlot);
}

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
  if (std::rename(temporary.c_str(), destination.c_str()) != 0) {
    throw ToolError("cannot write " + destination + ": " + std::strerror(errno));
  }
  committed = true;
}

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
