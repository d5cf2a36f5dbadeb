/*
 * Forks a child that runs one category and sends its results as lines through a pipe, while the
 * parent prints them and keeps the tally. Control stays in the parent's poll loop until the pipe
 * ends or the child has been silent too long. After that the parent collects the exit status, so
 * that a crash after the last result still counts as a failure. The last progress line is kept to
 * say what the child was doing when it ended.
 */
#include "validator/isolated_category.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

#include "validator/check_report.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns a std::exception into a failed result and still exits with status 0, so that the parent
// counts it once and not again for the exit status.
[[noreturn]] void runChild(const Category& category, const IsolationSettings& settings, int fd) {
  // Effects print diagnostics (Drovanelle a line per load); the report has its
  // own pipe, so the child's standard output is discarded. Standard error
  // stays, for sanitizer reports.
  const int devNull = ::open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    ::dup2(devNull, STDOUT_FILENO);
    ::close(devNull);
  }
  CheckReport report(fd);
  try {
    CategoryContext context(settings.pluginPath, report, settings.strictness,
                            settings.categorySeed, settings.pluginUri);
    category.run(context);
    // Sent while context still exists, so that a crash in its destructor is reported under this
    // text.
    report.progress("unloading the plug-in");
  } catch (const std::exception& error) {
    report.result(false, "category ran to its end", error.what());
  }
  report.progress("exiting (leak checks run here)");
  ::close(fd);
  // exit, not _exit: leak checkers run at exit.
  std::exit(0);
}

// A read can end in the middle of a line, so pending keeps the tail: if the bytes stop after "B
// lo", nothing is passed on until "ad" and a newline complete "B load".
struct LineReader {
  std::string pending;
  // Feeds bytes; calls onLine for each complete line.
  template <typename F>
  void feed(const char* data, std::size_t size, F&& onLine) {
    pending.append(data, size);
    std::size_t start = 0;
    for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1)
      onLine(std::string_view(pending).substr(start, nl - start));
    // The views given to onLine point into pending and end here, so onLine must copy what it
    // keeps.
    pending.erase(0, start);
  }
};

std::string describeStatus(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    return textf("killed by signal %d (%s)", sig, strsignal(sig));
  }
  if (WIFEXITED(status)) {
    // Sanitizers end the process with their own exit codes after a report.
    return textf("exited with status %d (see the sanitizer or error report above)",
                 WEXITSTATUS(status));
  }
  return "ended abnormally";
}

}  // namespace

CategoryTally runIsolated(const Category& category, const IsolationSettings& settings, FILE* out) {
  CategoryTally tally;
  int fds[2];
  if (::pipe(fds) != 0) {
    std::fprintf(out, "FAIL [%s] cannot create a pipe: %s\n", category.name, strerror(errno));
    tally.failed = 1;
    return tally;
  }
  // Text still buffered at the fork would be copied into the child and written a second time by
  // its std::exit.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    runChild(category, settings, fds[1]);
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    std::fprintf(out, "FAIL [%s] cannot fork: %s\n", category.name, strerror(errno));
    tally.failed = 1;
    return tally;
  }

  const auto started = Clock::now();
  auto lastActivity = started;
  std::string lastProgress = "starting";
  bool hung = false;
  LineReader reader;
  const auto onLine = [&](std::string_view line) {
    if (line.size() < 2) return;
    const char kind = line[0];
    std::string_view rest = line.substr(2);
    const std::size_t tab = rest.find('\t');
    const std::string_view name = rest.substr(0, tab);
    const std::string_view details = tab == std::string_view::npos ? "" : rest.substr(tab + 1);
    if (kind == 'B') {
      lastProgress = std::string(name);
      return;
    }
    if (kind == 'N') {
      std::fprintf(out, "NOTE [%s] %.*s\n", category.name, static_cast<int>(name.size()), name.data());
      std::fflush(out);
      return;
    }
    // Any letter besides B, N and P counts as a failed check.
    const bool passed = kind == 'P';
    (passed ? tally.passed : tally.failed) += 1;
    std::fprintf(out, "%s [%s] %.*s%s%.*s\n", passed ? "PASS" : "FAIL", category.name,
                 static_cast<int>(name.size()), name.data(), details.empty() ? "" : ": ",
                 static_cast<int>(details.size()), details.data());
    std::fflush(out);
  };

  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    // Waking every second lets the silence be measured even while no bytes come.
    const int ready = ::poll(&p, 1, 1000);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0) {
      char buffer[4096];
      const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // read returns 0 once no write end is open, which is why the parent closed its own after the
      // fork.
      if (got <= 0) break;
      reader.feed(buffer, static_cast<std::size_t>(got), onLine);
      lastActivity = Clock::now();
      continue;
    }
    if (Clock::now() - lastActivity > std::chrono::seconds(settings.inactivitySeconds)) {
      hung = true;
      ::kill(child, SIGKILL);
      break;
    }
  }
  ::close(fds[0]);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // Tested before the status, because the parent's own SIGKILL would otherwise be reported as a
  // crash.
  if (hung) {
    std::fprintf(out, "FAIL [%s] no progress for %d s (a hang) while: %s\n", category.name,
                 settings.inactivitySeconds, lastProgress.c_str());
    tally.failed += 1;
  } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    std::fprintf(out, "FAIL [%s] the validating process %s while: %s\n", category.name,
                 describeStatus(status).c_str(), lastProgress.c_str());
    tally.failed += 1;
  }
  std::fprintf(out, "---- [%s] %d passed, %d failed, %.1f s\n", category.name, tally.passed,
               tally.failed, seconds);
  std::fflush(out);
  return tally;
}
