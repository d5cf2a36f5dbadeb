/*
 * Forks a child per index, which sends its result back through a pipe, while the parent watches
 * the pipes with one poll. Each turn fills the free places, waits for output or the nearest
 * deadline, then reads, reaps or kills. End of file on a pipe leads to waitpid, whose status
 * decides the outcome. Results are stored by index, so the order in which children finish does not
 * matter.
 */
#include "hosts/discovery/child_probes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A child that is started and not yet reaped. The parent holds its pid and the pipe's read end
// until it leaves the running list.
struct RunningProbe {
  int index;
  pid_t pid;
  int descriptor;
  Clock::time_point deadline;
  std::string received;
};

// A pipe may take only part of the text, and blocks when full until the parent reads, hence the
// loop.
void writeAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(descriptor, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void runChild(int index, int reportDescriptor, const std::function<std::string(int)>& work,
                           const std::vector<RunningProbe>& siblings) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The fork copied the siblings' read ends too; O_CLOEXEC does not close them, as it acts only on
  // exec.
  for (const RunningProbe& sibling : siblings) close(sibling.descriptor);
  const int nothing = open("/dev/null", O_WRONLY);
  if (nothing >= 0) {
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    close(nothing);
  }
  int status = 0;
  try {
    writeAll(reportDescriptor, work(index));
  } catch (...) {
    status = 1;
  }
  // _exit: the parent's exit handlers and static objects are the parent's,
  // and a plug-in's own exit handlers may be what crashes.
  _exit(status);
}

// Reaps the child, blocking until it has ended. A detail of -1 means that waitpid itself failed.
// Text received from a child that crashed or failed is dropped.
ProbeOutcome endOf(pid_t pid, std::string received) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {ProbeOutcome::End::kFailed, {}, -1};
  }
  if (WIFSIGNALED(status)) return {ProbeOutcome::End::kCrashed, {}, WTERMSIG(status)};
  if (WEXITSTATUS(status) != 0) return {ProbeOutcome::End::kFailed, {}, WEXITSTATUS(status)};
  return {ProbeOutcome::End::kFinished, std::move(received), 0};
}

}  // namespace

std::vector<ProbeOutcome> runProbes(int count, const std::function<std::string(int)>& work,
                                    const ProbeLimits& limits) {
  std::vector<ProbeOutcome> outcomes(static_cast<std::size_t>(count));
  std::vector<RunningProbe> running;
  int next = 0;
  while (next < count || !running.empty()) {
    // At least one place, since a limit of 0 would start nothing and loop forever.
    while (next < count && static_cast<int>(running.size()) < std::max(1, limits.running)) {
      const int index = next++;
      int ends[2] = {-1, -1};
      if (pipe2(ends, O_CLOEXEC) != 0) continue;  // stays kNotStarted
      std::fflush(nullptr);  // nothing buffered may be written twice
      const pid_t pid = fork();
      if (pid == 0) {
        close(ends[0]);
        runChild(index, ends[1], work, running);
      }
      // The parent's copy of the write end must go, or read would never report end of file.
      // Closing it before the next fork also keeps it out of later children.
      close(ends[1]);
      if (pid < 0) {
        close(ends[0]);
        continue;
      }
      running.push_back({index, pid, ends[0], Clock::now() + limits.timeout, {}});
    }
    // Reached with nothing running when the last starts failed; front() below needs an element.
    if (running.empty()) continue;

    std::vector<pollfd> watched;
    Clock::time_point soonest = running.front().deadline;
    for (const RunningProbe& probe : running) {
      watched.push_back({probe.descriptor, POLLIN, 0});
      soonest = std::min(soonest, probe.deadline);
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now());
    poll(watched.data(), watched.size(), static_cast<int>(std::max<long long>(0, wait.count())));

    std::vector<RunningProbe> still;
    for (std::size_t i = 0; i < running.size(); ++i) {
      RunningProbe& probe = running[i];
      ProbeOutcome& outcome = outcomes[static_cast<std::size_t>(probe.index)];
      bool ended = false;
      // Any event leads to a read, as a hang-up can come without POLLIN. One read takes at most
      // 4096 bytes, so an answer of 10000 needs at least three turns.
      if (watched[i].revents != 0) {
        char buffer[4096];
        const ssize_t n = read(probe.descriptor, buffer, sizeof buffer);
        if (n > 0) {
          probe.received.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          outcome = endOf(probe.pid, std::move(probe.received));
          ended = true;
        }
      }
      // Checked even after data arrived, so a child that keeps sending gains no extra time.
      if (!ended && Clock::now() >= probe.deadline) {
        kill(probe.pid, SIGKILL);
        // Called only to reap the killed child; its result would say crashed by SIGKILL, so the
        // timeout is recorded instead.
        endOf(probe.pid, {});
        outcome = {ProbeOutcome::End::kTimedOut, {}, 0};
        ended = true;
      }
      if (ended) {
        close(probe.descriptor);
      } else {
        // Survivors move to a new list, which leaves running and watched aligned by position
        // throughout the loop.
        still.push_back(std::move(probe));
      }
    }
    running = std::move(still);
  }
  return outcomes;
}

std::string describeProbeEnd(const ProbeOutcome& outcome, const ProbeLimits& limits) {
  switch (outcome.end) {
    case ProbeOutcome::End::kFinished:
      return "answered";
    case ProbeOutcome::End::kFailed:
      return "failed (exit status " + std::to_string(outcome.detail) + ")";
    case ProbeOutcome::End::kCrashed:
      return "crashed (signal " + std::to_string(outcome.detail) + ", " +
             strsignal(outcome.detail) + ")";
    case ProbeOutcome::End::kTimedOut: {
      const double seconds = static_cast<double>(limits.timeout.count()) / 1000.0;
      char text[64];
      // %g drops needless zeros: 10000 ms reads "10 s" and 1500 ms "1.5 s".
      std::snprintf(text, sizeof text, "gave no answer within %g s", seconds);
      return text;
    }
    case ProbeOutcome::End::kNotStarted:
      break;
  }
  return "could not be started in a process of its own";
}
